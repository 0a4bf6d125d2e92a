#include "app/window/Hlavni.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <stdexcept>

#include "app/dialogs/Dialogs.h"
#include "app/dialogs/MessageBoxes.h"
#include "app/dialogs/Seznam.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/LogView.h"
#include "app/widgets/UpDown.h"
#include "app/window/RunThread.h"
#include "batch/AspectRatio.h"
#include "batch/BatchRun.h"
#include "batch/FileIdentity.h"
#include "batch/LogFile.h"
#include "batch/ResizeFile.h"
#include "batch/ResizeLoadedImage.h"
#include "batch/Settings.h"
#include "batch/SourceFiles.h"
#include "batch/SystemInfo.h"
#include "batch/WorkImage.h"
#include "imageio/FileFormatRegistry.h"
#include "imaging/CpuInfo.h"

namespace velorin {

namespace {

const QString kStop = QStringLiteral("Stop");
const QString kTitle = QStringLiteral("Výpis procesu");
const char* const kQuickSizes[] = {"128 x 96",   "160 x 120",   "320 x 240",   "400 x 300",  "640 x 480",
                                   "800 x 600",  "1024 x 768",  "1200 x 900",  "1280 x 800", "1280 x 1024",
                                   "1400 x 1050", "1680 x 1050", "1680 x 1200", "1920 x 1200"};

template <typename W>
W* Make(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QLabel* Label(QWidget* parent, const char* name, int x, int y, int w, int h, const char* text)
{
    auto* l = Make<QLabel>(parent, name, x, y, w + 40, h + 2);  // room for a wider font than the design's
    l->setText(QString::fromUtf8(text));
    return l;
}

// A button wider than designed when its caption needs it, growing to the right.
QPushButton* Button(QWidget* parent, const char* name, int x, int y, int w, int h, const char* text)
{
    auto* b = Make<QPushButton>(parent, name, x, y, w, h);
    b->setText(QString::fromUtf8(text));
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    const int room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width();
    const int caption = b->fontMetrics().horizontalAdvance(b->text());
    if (caption > room) b->resize(w - room + caption + 4, h);
    return b;
}

QString CentimetreText(int pixels)
{
    return QStringLiteral("( ") + QLocale().toString(pixels * 0.035273, 'f', 2) + QStringLiteral(" cm)");
}

QLineEdit* FolderField(QWidget* parent, const char* name, int y)
{
    auto* e = Make<QLineEdit>(parent, name, 310, y, 362, 21);
    e->setReadOnly(true);
    return e;
}

// The flat button that opens a folder history.
QToolButton* HistoryButton(QWidget* parent, const char* name, int y)
{
    auto* b = Make<QToolButton>(parent, name, 672, y, 23, 21);
    b->setAutoRaise(true);
    b->setArrowType(Qt::DownArrow);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// The folder a drag brings: the first local folder or file of it, a file standing for its folder.
QString DraggedFolder(const QMimeData* data)
{
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isDir()) return info.absoluteFilePath();
        if (info.isFile()) return info.absolutePath();
    }
    return {};
}

}  // namespace

THlavni::THlavni(const QString& settingsPath, QWidget* parent)
    : QWidget(parent),
      Jobs(ProcessorCoreCount()),
      settingsPath_(settingsPath.isEmpty() ? TSettings::DefaultPath() : settingsPath),
      run_(std::make_unique<TRunThread>(*this))
{
    connect(run_.get(), &TRunThread::Finished, this, &THlavni::RunEnded);
    setObjectName(QStringLiteral("Hlavni"));
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // A folder or a photo dropped anywhere on the window becomes the source folder; the edit
    // boxes leave such drops to it instead of taking the path as text.
    setAcceptDrops(true);
    // The window opens at its designed size and may grow, giving the room to the log and the list.
    resize(742, 601);
    setMinimumSize(742, 601);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    BuildListAndPreview();
    BuildSourceFolderRow();
    BuildSizeGroup();
    BuildDestinationFolderRow();
    BuildNamingGroup();
    BuildLogAndButtons();
    BuildActionsAndMenus();
    OrderTabs();
    TieToEdges();
    ConnectHandlers();
    FormCreate();
}

void THlavni::BuildListAndPreview()
{
    FLBox1 = Make<QListWidget>(this, "FLBox1", 8, 8, 240, 354);
    FLBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ImageView1 = Make<TImageView>(this, "ImageView1", 8, 368, 240, 160);
    ImageView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ImageView1->installEventFilter(this);
    La_Rozmery = Make<QLabel>(this, "La_Rozmery", 8, 534, 240, 13);
    La_Rozmery->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Bevel1 = Make<QFrame>(this, "Bevel1", 8, 546, 722, 9);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
}

void THlavni::BuildSourceFolderRow()
{
    PopiskaAdresar = Label(this, "PopiskaAdresar", 310, 8, 125, 13, "Nastavení adresáře (zdroj)");
    Ed_AdresarZdroj = FolderField(this, "Ed_AdresarZdroj", 24);
    Tl_Oblib1 = HistoryButton(this, "Tl_Oblib1", 24);
    Dir1 = Button(this, "Dir1", 700, 24, 24, 21, "...");
}

void THlavni::BuildDestinationFolderRow()
{
    PopiskaCil = Label(this, "PopiskaCil", 309, 211, 114, 13, "Nastavení adresáře (cíl)");
    Ed_AdresarCil = FolderField(this, "Ed_AdresarCil", 232);
    Tl_Oblib2 = HistoryButton(this, "Tl_Oblib2", 232);
    Dir2 = Button(this, "Dir2", 700, 232, 24, 21, "...");
}

void THlavni::BuildSizeGroup()
{
    GroupBox1 = Make<QGroupBox>(this, "GroupBox1", 310, 49, 420, 152);
    GroupBox1->setTitle(QStringLiteral("Nastavení rozměrů, kvality a metody převzorkování"));
    auto spinner = [this](QLineEdit* edit, const char* name, int y, int low, int high, int step, int position) {
        auto* s = new TUpDown(edit, low, high, step, position, GroupBox1);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(113, y, 17, 21);
        return s;
    };
    auto check = [this](const char* name, int y, const char* text) {
        auto* c = Make<QCheckBox>(GroupBox1, name, 284, y, 134, 17);
        c->setText(QString::fromUtf8(text));
        return c;
    };
    auto centimetres = [this](const char* name, int y) {
        auto* l = Make<QLabel>(GroupBox1, name, 192, y, 65, 13);
        l->setAlignment(Qt::AlignCenter);
        // Room for the longest length, that of 4000 pixels, centred where the label was laid out.
        const int needed = l->fontMetrics().horizontalAdvance(CentimetreText(4000)) + 2;
        if (needed > l->width()) l->setGeometry(l->x() - (needed - l->width()) / 2, l->y(), needed, l->height());
        return l;
    };
    PopiskaSirka = Label(GroupBox1, "PopiskaSirka", 8, 28, 26, 13, "Šířka");
    PoleSirka = Make<QLineEdit>(GroupBox1, "PoleSirka", 64, 24, 49, 21);
    Sirka = spinner(PoleSirka, "Sirka", 24, 10, 4000, 1, 640);
    Tl_SirkaPlus = Button(GroupBox1, "Tl_SirkaPlus", 136, 24, 25, 21, "+50");
    Tl_SirkaMinus = Button(GroupBox1, "Tl_SirkaMinus", 160, 24, 25, 21, "-50");
    La_Sirka_cm = centimetres("La_Sirka_cm", 28);
    PopiskaVyska = Label(GroupBox1, "PopiskaVyska", 8, 59, 29, 13, "Výška");
    PoleVyska = Make<QLineEdit>(GroupBox1, "PoleVyska", 64, 56, 49, 21);
    Vyska = spinner(PoleVyska, "Vyska", 56, 10, 4000, 1, 480);
    Tl_VyskaPlus = Button(GroupBox1, "Tl_VyskaPlus", 136, 56, 25, 21, "+50");
    Tl_VyskaMinus = Button(GroupBox1, "Tl_VyskaMinus", 160, 56, 25, 21, "-50");
    La_Vyska_cm = centimetres("La_Vyska_cm", 60);
    PopiskaKvalita = Label(GroupBox1, "PopiskaKvalita", 8, 92, 47, 13, "Komprese");
    PoleKvalita = Make<QLineEdit>(GroupBox1, "PoleKvalita", 64, 88, 49, 21);
    Kvalita = spinner(PoleKvalita, "Kvalita", 88, 10, 100, 5, 75);
    La_Metoda = Label(GroupBox1, "La_Metoda", 8, 124, 36, 13, "Metoda");
    MetodaVyhlazovani = Make<QComboBox>(GroupBox1, "MetodaVyhlazovani", 64, 120, 121, 21);
    La_RychlaVolba = Label(GroupBox1, "La_RychlaVolba", 288, 8, 62, 13, "Rychlá volba");
    RychlaVolba = Make<QComboBox>(GroupBox1, "RychlaVolba", 288, 24, 121, 21);
    RychlaVolba->setEditable(true);
    RychlaVolba->setInsertPolicy(QComboBox::NoInsert);
    VolbaOdstranEXIF = check("VolbaOdstranEXIF", 56, "Odstranit EXIF data");
    VolbaOdstranIPTC = check("VolbaOdstranIPTC", 80, "Odstranit IPTC data");
    VolbaOriznout = check("VolbaOriznout", 104, "Oříznout obraz");
    VolbaRozliseni72 = check("VolbaRozliseni72", 128, "Rozlišení 72 DPI");
}

void THlavni::BuildNamingGroup()
{
    GroupBox2 = Make<QGroupBox>(this, "GroupBox2", 310, 257, 420, 80);
    GroupBox2->setTitle(QStringLiteral("Jméno souborů"));
    RadioButton1 = Make<QRadioButton>(GroupBox2, "RadioButton1", 8, 16, 353 + 50, 17);
    RadioButton1->setText(QStringLiteral("Ponechat původní (je-li zdroj a cíl stejný dojde k přepsání souborů)"));
    RadioButton1->setChecked(true);
    RadioButton2 = Make<QRadioButton>(GroupBox2, "RadioButton2", 8, 32, 345 + 50, 17);
    RadioButton2->setText(QStringLiteral("Uložit soubory s jiným názvem (k názvu bude přidán obsah pole)"));
    Predpona = Make<QLineEdit>(GroupBox2, "Predpona", 72, 52, 105, 21);
    Predpona->setText(QStringLiteral("N_"));
}

void THlavni::BuildLogAndButtons()
{
    La_VypisProcesu = Label(this, "La_VypisProcesu", 309, 349, 66, 13, "Výpis procesu");
    VypisProcesu = Make<QTreeWidget>(this, "VypisProcesu", 310, 368, 420, 160);
    VypisProcesu->setContextMenuPolicy(Qt::CustomContextMenu);

    Tl_Navod = Button(this, "Tl_Navod", 8, 568, 65, 25, "Návod");
    Tl_OProgramu = Button(this, "Tl_OProgramu", 79, 568, 65, 25, "O programu");
    Tl_Test = Button(this, "Tl_Test", 168, 568, 75, 25, "Test");
    ProgressBar1 = Make<QProgressBar>(this, "ProgressBar1", 310, 572, 170, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    Tl_Start = Button(this, "Tl_Start", 576, 568, 75, 25, "Start");
    Tl_Konec = Button(this, "Tl_Konec", 656, 568, 75, 25, "Konec");
}

void THlavni::BuildActionsAndMenus()
{
    auto action = [this](const char* name, const char* caption, const QKeySequence& keys) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    Akce_Resize = action("Akce_Resize", "Zmenšit obrázek", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    Akce_UlozitJako = action("Akce_UlozitJako", "Uložit obrázek jako", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Akce_ZkopirovatDoSchranky = action("Akce_ZkopirovatDoSchranky", "Zkopírovat do schránky", QKeySequence(Qt::CTRL | Qt::Key_C));
    Akce_OdstranitSoubor = action("Akce_OdstranitSoubor", "Odstranit", QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    Akce_Tisk = action("Akce_Tisk", "Tisk", QKeySequence(Qt::CTRL | Qt::Key_P));
    Akce_Ulozit = action("Akce_Ulozit", "Uložit výpis do souboru", QKeySequence());
    MenuObrazek = new QMenu(this);
    MenuObrazek->setObjectName(QStringLiteral("MenuObrazek"));
    MenuObrazek->addActions({Akce_Resize, Akce_UlozitJako, Akce_ZkopirovatDoSchranky, Akce_OdstranitSoubor});
    MenuVypis = new QMenu(this);
    MenuVypis->setObjectName(QStringLiteral("MenuVypis"));
    MenuVypis->addActions({Akce_Tisk, Akce_Ulozit});
}

void THlavni::OrderTabs()
{
    QWidget* order[] = {Ed_AdresarZdroj, Dir1,
                        PoleSirka, Sirka, Tl_SirkaPlus, Tl_SirkaMinus, PoleVyska, Vyska, Tl_VyskaPlus, Tl_VyskaMinus,
                        RychlaVolba, PoleKvalita, Kvalita, MetodaVyhlazovani,
                        VolbaOdstranEXIF, VolbaOdstranIPTC, VolbaOriznout, VolbaRozliseni72, Ed_AdresarCil, Dir2,
                        RadioButton1, RadioButton2, Predpona, Tl_Navod, Tl_OProgramu, Tl_Test, Tl_Start, Tl_Konec,
                        FLBox1, ImageView1, VypisProcesu};
    ImageView1->setFocusPolicy(Qt::StrongFocus);
    for (size_t i = 0; i + 1 < sizeof(order) / sizeof(order[0]); ++i) setTabOrder(order[i], order[i + 1]);
}

// An enlarged window's room goes to the file list and the log; the preview and the bottom row move
// with the edges they sit at, and everything else stays where it was laid out.
void THlavni::TieToEdges()
{
    anchors_.Add(FLBox1, akLeft | akTop | akBottom);
    for (QWidget* c : {static_cast<QWidget*>(ImageView1), static_cast<QWidget*>(La_Rozmery)}) anchors_.Add(c, akLeft | akBottom);
    anchors_.Add(Bevel1, akLeft | akRight | akBottom);
    anchors_.Add(VypisProcesu, akLeft | akTop | akRight | akBottom);
    for (QWidget* c : {static_cast<QWidget*>(Tl_Navod), static_cast<QWidget*>(Tl_OProgramu), static_cast<QWidget*>(Tl_Test),
                       static_cast<QWidget*>(ProgressBar1)})
        anchors_.Add(c, akLeft | akBottom);
    for (QWidget* c : {Tl_Start, Tl_Konec}) anchors_.Add(c, akRight | akBottom);
}

void THlavni::resizeEvent(QResizeEvent* event)
{
    anchors_.Apply(size());
    FitEventColumn(VypisProcesu);
    QWidget::resizeEvent(event);
}

void THlavni::ConnectHandlers()
{
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->setAcceptDrops(false);
    for (QLineEdit* e : {PoleSirka, PoleVyska, PoleKvalita}) e->installEventFilter(this);
    connect(Ed_AdresarZdroj, &QLineEdit::textChanged, this, &THlavni::Ed_AdresarZdrojChange);
    connect(Ed_AdresarCil, &QLineEdit::textChanged, this, &THlavni::Ed_AdresarZdrojChange);
    connect(RadioButton1, &QRadioButton::toggled, this, &THlavni::RadioButton1Click);
    connect(Tl_Start, &QPushButton::clicked, this, &THlavni::Tl_StartClick);
    connect(Tl_Test, &QPushButton::clicked, this, &THlavni::Tl_TestClick);
    connect(Tl_Konec, &QPushButton::clicked, this, &QWidget::close);
    connect(Tl_Navod, &QPushButton::clicked, this, &THlavni::Tl_NavodClick);
    connect(Tl_OProgramu, &QPushButton::clicked, this, &THlavni::Tl_OProgramuClick);
    connect(Tl_SirkaPlus, &QPushButton::clicked, this, &THlavni::Tl_SirkaPlusClick);
    connect(Tl_SirkaMinus, &QPushButton::clicked, this, &THlavni::Tl_SirkaMinusClick);
    connect(Tl_VyskaPlus, &QPushButton::clicked, this, &THlavni::Tl_VyskaPlusClick);
    connect(Tl_VyskaMinus, &QPushButton::clicked, this, &THlavni::Tl_VyskaMinusClick);
    connect(Sirka, &TUpDown::Changing, this, [this] {
        RychlaVolba->setEditText(QString());
        PoleSirka->setFocus();
    });
    connect(Vyska, &TUpDown::Changing, this, [this] {
        RychlaVolba->setEditText(QString());
        PoleVyska->setFocus();
    });
    connect(Sirka, &TUpDown::MouseReleased, this, [this] { RefreshCentimetres(La_Sirka_cm, Sirka); });
    connect(Vyska, &TUpDown::MouseReleased, this, [this] { RefreshCentimetres(La_Vyska_cm, Vyska); });
    connect(RychlaVolba, qOverload<int>(&QComboBox::activated), this, &THlavni::RychlaVolbaSelect);
    connect(Dir1, &QPushButton::clicked, this, &THlavni::Dir1Click);
    connect(Dir2, &QPushButton::clicked, this, &THlavni::Dir2Click);
    connect(Tl_Oblib1, &QToolButton::clicked, this, &THlavni::Tl_Oblib1Click);
    connect(Tl_Oblib2, &QToolButton::clicked, this, &THlavni::Tl_Oblib2Click);
    connect(FLBox1, &QListWidget::itemClicked, this, [this] { FLBox1Click(); });
    connect(FLBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !FLBox1->signalsBlocked()) FLBox1Click();
    });
    connect(VypisProcesu, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        MenuVypisPopup();
        MenuVypis->popup(VypisProcesu->viewport()->mapToGlobal(at));
    });
    connect(ImageView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        MenuObrazekPopup();
        MenuObrazek->popup(ImageView1->mapToGlobal(at));
    });
    connect(Akce_Resize, &QAction::triggered, this, &THlavni::Akce_ResizeExecute);
    connect(Akce_UlozitJako, &QAction::triggered, this, &THlavni::Akce_UlozitJakoExecute);
    connect(Akce_ZkopirovatDoSchranky, &QAction::triggered, this, &THlavni::Akce_ZkopirovatDoSchrankyExecute);
    connect(Akce_OdstranitSoubor, &QAction::triggered, this, &THlavni::Akce_OdstranitSouborExecute);
    connect(Akce_Tisk, &QAction::triggered, this, &THlavni::Akce_TiskExecute);
    connect(Akce_Ulozit, &QAction::triggered, this, &THlavni::Akce_UlozitExecute);
}

void THlavni::FormCreate()
{
    ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    MetodaVyhlazovani->addItems({QStringLiteral("Rychle"), QStringLiteral("Bilineárně"), QStringLiteral("Bikubicky"),
                                 QStringLiteral("Lanczos3")});
    for (const char* size : kQuickSizes) RychlaVolba->addItem(QString::fromLatin1(size));
    RychlaVolba->setEditText(QString());
    const int method = TSettings(settingsPath_).ReadMethod();
    MetodaVyhlazovani->setCurrentIndex(method >= 0 && method <= 3 ? method : -1);
    ImageView1->IO().IOParams().SetLoadThumbnail(true);
    // Without a thumbnail the picture is decoded no larger than the preview shows it.
    ImageView1->IO().JpegScaleKeeps = [view = ImageView1](int32_t w, int32_t h) {
        return w >= view->width() || h >= view->height();
    };
    SetLogColumnsFromCaptions();
    ProgressBar1->hide();
    Tl_Start->setEnabled(false);
    Tl_Test->setEnabled(false);
    RefreshCentimetres(La_Sirka_cm, Sirka);
    RefreshCentimetres(La_Vyska_cm, Vyska);
    const int system = SystemMajorVersion();
    UseModernFolderDialog = system >= 6 && system < 10;
    RadioButton1Click();
    listFolder_ = QDir::currentPath();
    RereadList();
}

void THlavni::SetLogColumnsFromCaptions()
{
    SetupLogColumns(VypisProcesu, QStringLiteral("|Čas|Událost"), QStringLiteral("24|60|0"));
}

void THlavni::FormClose() { TSettings(settingsPath_).WriteMethod(MetodaVyhlazovani->currentIndex()); }

void THlavni::closeEvent(QCloseEvent* event)
{
    if (run_->Running()) {
        // A run is going: stop it after the files it has started and close when it has ended;
        // a decode still going a second later is interrupted, as the command line does on a signal.
        closeAfterRun_ = true;
        StopForClosing();
        run_->InterruptDecoding(std::chrono::seconds(1));
        event->ignore();
        return;
    }
    try {
        FormClose();
    } catch (const std::exception& e) {
        // The window closes regardless; the user learns the method was not remembered.
        Dialogs().Message(this, QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), QString::fromUtf8(e.what()));
    }
    event->accept();
}

void THlavni::showEvent(QShowEvent* event)
{
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        CentreOnDesktop();
    }
    QWidget::showEvent(event);
}

// The first showing places the window in the middle of the desktop, its title bar on the screen.
void THlavni::CentreOnDesktop()
{
    const QScreen* desktop = screen();
    if (!desktop) return;
    const QRect area = desktop->availableGeometry();
    const QRect frame = frameGeometry();
    move(area.x() + (area.width() - frame.width()) / 2, area.y() + std::max(0, (area.height() - frame.height()) / 2));
}

bool THlavni::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == PoleSirka || watched == PoleVyska || watched == PoleKvalita) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Moving the focus and deleting forward are keys, not typed characters: they always pass.
        const bool typed = key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Delete;
        if (typed && !text.isEmpty()) {
            const QChar c = text.at(0);
            const bool allowed = c == QChar(8) || c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
            if (!allowed) return true;
        }
    }
    if (watched == ImageView1 && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            ImageView1->SetFit(event->type() == QEvent::MouseButtonRelease);
    }
    return QWidget::eventFilter(watched, event);
}

void THlavni::Ed_AdresarZdrojChange()
{
    Tl_Start->setEnabled(!Ed_AdresarZdroj->text().isEmpty() && !Ed_AdresarCil->text().isEmpty());
    Tl_Test->setEnabled(!Ed_AdresarZdroj->text().isEmpty());
}

void THlavni::RadioButton1Click()
{
    const bool keep = RadioButton1->isChecked();
    // The keyboard enters the pair at the checked button; the arrow keys move between the two.
    RadioButton1->setFocusPolicy(keep ? Qt::StrongFocus : Qt::ClickFocus);
    RadioButton2->setFocusPolicy(keep ? Qt::ClickFocus : Qt::StrongFocus);
    Predpona->setEnabled(!keep);
    QPalette p = Predpona->palette();
    p.setColor(QPalette::Base, keep ? QColor(0xC0, 0xC0, 0xC0) : palette().color(QPalette::Base));
    // The platform's grey for disabled text all but vanishes on silver.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x4C, 0x4C, 0x4C));
    Predpona->setPalette(p);
}

void THlavni::RefreshCentimetres(QLabel* label, TUpDown* spinner)
{
    label->setText(CentimetreText(spinner->Position()));
}

void THlavni::Tl_SirkaPlusClick()
{
    Sirka->SetPosition(Sirka->Position() + 50);
    RefreshCentimetres(La_Sirka_cm, Sirka);
}

void THlavni::Tl_SirkaMinusClick()
{
    if (Sirka->Position() <= 50) return;
    Sirka->SetPosition(Sirka->Position() - 50);
    RefreshCentimetres(La_Sirka_cm, Sirka);
}

void THlavni::Tl_VyskaPlusClick()
{
    Vyska->SetPosition(Vyska->Position() + 50);
    RefreshCentimetres(La_Vyska_cm, Vyska);
}

void THlavni::Tl_VyskaMinusClick()
{
    if (Vyska->Position() <= 50) return;
    Vyska->SetPosition(Vyska->Position() - 50);
    RefreshCentimetres(La_Vyska_cm, Vyska);
}

void THlavni::RychlaVolbaSelect(int index)
{
    const QString t = RychlaVolba->itemText(index);
    const int p = static_cast<int>(t.indexOf(QLatin1Char('x'))) + 1;  // 1-based
    if (p < 2) return;
    const int width = t.left(p - 2).trimmed().toInt();
    const int height = t.mid(p + 1).trimmed().toInt();
    Sirka->SetPosition(width);
    Vyska->SetPosition(height);
}

THlavni::~THlavni() = default;

bool THlavni::RunGoing() const { return run_->Running(); }

// A run works on its own thread and leaves the window free. A press of a run's button while it
// goes reaches the engine within the run's next call to the window, as it would while the window
// let pending events run; it does nothing while the run is only ending (its progress hidden).
void THlavni::Tl_StartClick()
{
    if (!run_->Running()) {
        const int jobs = Jobs;
        run_->Start([jobs](IBatchHost& host) { StartClick(host, jobs); });
    } else {
        run_->Press([this] {
            if (ProgressVisible()) StartClick(*this, Jobs);
        });
    }
}

void THlavni::Tl_TestClick()
{
    if (!run_->Running()) {
        const int jobs = Jobs;
        run_->Start([jobs](IBatchHost& host) { TestClick(host, jobs); });
    } else {
        run_->Press([this] {
            if (ProgressVisible()) TestClick(*this, Jobs);
        });
    }
}

// Stops the run as soon as it goes (hiding its progress, without a line); asked again at the
// run's next call to the window while the run is still starting.
void THlavni::StopForClosing()
{
    run_->Press([this] {
        if (ProgressVisible()) SetProgressVisible(false);
        else StopForClosing();
    });
}

void THlavni::RunEnded()
{
    if (closeAfterRun_) QTimer::singleShot(0, this, &QWidget::close);
}

void THlavni::Tl_NavodClick()
{
    // Beside the program in a build tree, in the shared data folder once installed.
    const QString beside = ProgramDir + QStringLiteral("Velorin.html");
    const QString installed = QDir::cleanPath(ProgramDir + QStringLiteral("../share/velorin/help/Velorin.html"));
    const QString help = QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed;
    if (!QFileInfo::exists(help))
        InfoBoxCaption(QStringLiteral("Spuštění nápovědy"), QStringLiteral("Nebyl nalezen soubor nápovědy \"") + help + QStringLiteral("\"."));
    else if (!ShellOpen(help, QString()))
        InfoBoxCaption(QStringLiteral("Spuštění nápovědy"), QStringLiteral("Kolize při spuštění nápovědy \"") + help + QStringLiteral("\"."));
}

void THlavni::Tl_OProgramuClick() { ShowAbout(QString::fromUtf8(kApplicationTitle), QStringLiteral("2010-12-20")); }

void THlavni::Dir1Click()
{
    const QString f = Dialogs().ChooseFolder(this, QStringLiteral("Vyběr existujícího adresáře ..."));
    if (!f.isEmpty()) ChooseSourceFolder(f);
}

void THlavni::ChooseSourceFolder(const QString& f)
{
    Ed_AdresarZdroj->setText(f);
    if (Ed_AdresarCil->text().isEmpty()) Ed_AdresarCil->setText(f);
    TSettings(settingsPath_).RememberFolder(f, QLatin1String(kHistorySource));
    ClearLog();
    ShowFolder(f);
}

void THlavni::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DraggedFolder(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void THlavni::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DraggedFolder(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void THlavni::dropEvent(QDropEvent* event)
{
    const QString folder = DraggedFolder(event->mimeData());
    if (folder.isEmpty()) return;
    event->acceptProposedAction();
    ChooseSourceFolder(folder);
}

void THlavni::Dir2Click()
{
    const QString f = Dialogs().ChooseFolder(this, QStringLiteral("Vyběr existujícího adresáře ..."));
    if (f.isEmpty()) return;
    Ed_AdresarCil->setText(f);
    TSettings(settingsPath_).RememberFolder(f, QLatin1String(kHistoryDestination));
}

void THlavni::OpenSourcePath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return;
    ChooseSourceFolder(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    if (info.isDir()) return;
    for (int i = 1; i < FLBox1->count(); ++i) {  // the first one is already shown
        if (FLBox1->item(i)->text() != info.fileName()) continue;
        {
            const QSignalBlocker block(FLBox1);
            FLBox1->setCurrentRow(i);
        }
        FLBox1Click();
        break;
    }
}

void THlavni::OpenHistory(const QString& kind)
{
    HistoryKind = kind;
    struct Reset {
        QString& kind;
        ~Reset() { kind.clear(); }
    } reset{HistoryKind};
    TSeznam list(this);
    list.exec();
}

void THlavni::Tl_Oblib1Click() { OpenHistory(QLatin1String(kHistorySource)); }
void THlavni::Tl_Oblib2Click() { OpenHistory(QLatin1String(kHistoryDestination)); }

void THlavni::RereadList(const QString& select)
{
    const QSignalBlocker block(FLBox1);
    FLBox1->clear();
    FLBox1->addItems(ListSourceFiles(listFolder_));
    if (!select.isEmpty())
        for (int i = 0; i < FLBox1->count(); ++i)
            if (FLBox1->item(i)->text() == select) FLBox1->setCurrentRow(i);
}

void THlavni::ShowFolder(const QString& folder)
{
    listFolder_ = folder;
    RereadList();
    if (FLBox1->count() == 0) {
        ClearPreview();
        return;
    }
    {
        const QSignalBlocker block(FLBox1);
        FLBox1->setCurrentRow(0);
    }
    FLBox1Click();
}

void THlavni::ClearPreview()
{
    ImageView1->Clear();
    La_Rozmery->clear();
}

QString THlavni::ListFileName() const
{
    const QListWidgetItem* item = FLBox1->currentItem();
    if (!item || FLBox1->currentRow() < 0) return {};
    return QDir(listFolder_).filePath(item->text());
}

QRect THlavni::FolderFieldGeometry(bool source) const
{
    return source ? Ed_AdresarZdroj->geometry() : Ed_AdresarCil->geometry();
}

QString THlavni::SourceFolder() { return Ed_AdresarZdroj->text(); }
void THlavni::SetSourceFolder(const QString& folder) { Ed_AdresarZdroj->setText(folder); }
QString THlavni::DestinationFolder() { return Ed_AdresarCil->text(); }
void THlavni::SetDestinationFolder(const QString& folder) { Ed_AdresarCil->setText(folder); }
int THlavni::FileCount() { return FLBox1->count(); }

QString THlavni::FileName(int index)
{
    const QListWidgetItem* item = FLBox1->item(index);
    return item ? item->text() : QString();
}

TRunOptions THlavni::RunOptions()
{
    TRunOptions o;
    o.targetWidth = Sirka->Position();
    o.targetHeight = Vyska->Position();
    o.quality = Kvalita->Position();
    o.methodIndex = MetodaVyhlazovani->currentIndex();
    o.methodText = MetodaVyhlazovani->currentText();
    o.crop = VolbaOriznout->isChecked();
    o.dpi72 = VolbaRozliseni72->isChecked();
    o.stripExif = VolbaOdstranEXIF->isChecked();
    o.stripIptc = VolbaOdstranIPTC->isChecked();
    o.usePrefix = RadioButton2->isChecked();
    o.prefix = Predpona->text();
    return o;
}

void THlavni::FLBox1Click()
{
    TImageIO& io = ImageView1->IO();
    try {
        io.LoadFile(ListFileName().toStdString());
    } catch (const EFileError&) {
        La_Rozmery->clear();
        ImageView1->Clear();
        return;
    }
    const TIOParams& p = io.IOParams();
    La_Rozmery->setText(QString::number(FLBox1->currentRow() + 1) + QStringLiteral(" z ") + QString::number(FLBox1->count()) +
                        QStringLiteral(", ") + QString::number(p.ImageWidth) + QLatin1Char('x') + QString::number(p.ImageHeight) +
                        QStringLiteral(" bodů (") + FormatAspectRatio(p.ImageWidth, p.ImageHeight) + QStringLiteral("), ") +
                        QString::number(p.HorizontalDpi) + QStringLiteral(" DPI"));
}

void THlavni::LogEvent(const QString& text, LogSeverity severity)
{
    AddLogLine(VypisProcesu, {severity, LogTimeText(), text});
    QCoreApplication::processEvents();
}

void THlavni::ClearLog() { ClearLogLines(VypisProcesu); }

void THlavni::ProcessEvents() { QCoreApplication::processEvents(); }

bool THlavni::ProgressVisible() { return !ProgressBar1->isHidden(); }
void THlavni::SetProgressVisible(bool visible) { ProgressBar1->setHidden(!visible); }
void THlavni::SetProgressPosition(int percent) { ProgressBar1->setValue(percent); }
QString THlavni::StartCaption() { return Tl_Start->text(); }
void THlavni::SetStartCaption(const QString& caption) { Tl_Start->setText(caption); }
void THlavni::DisableStart() { Tl_Start->setEnabled(false); }
QString THlavni::TestCaption() { return Tl_Test->text(); }
void THlavni::SetTestCaption(const QString& caption) { Tl_Test->setText(caption); }
void THlavni::DisableTest() { Tl_Test->setEnabled(false); }
void THlavni::ShowNewSourceFolder() { ShowFolder(Ed_AdresarZdroj->text()); }

void THlavni::InfoBox(const QString& text) { velorin::InfoBox(text); }

bool THlavni::AskYesNo(const QString& text)
{
    if (closeAfterRun_) return false;  // the window is closing: nothing to show anymore
    return AskBox(QString(), text, YesNoQuestion) == AskYes;
}

void THlavni::SetBusyCursor(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::BusyCursor);  // working, and the window still answers
        ++busy_;
    } else if (busy_ > 0) {
        QApplication::restoreOverrideCursor();
        --busy_;
    }
}

void THlavni::MenuVypisPopup()
{
    const bool any = VypisProcesu->topLevelItemCount() > 0;
    Akce_Tisk->setEnabled(any);
    Akce_Ulozit->setEnabled(any);
}

void THlavni::MenuObrazekPopup()
{
    const bool selected = FLBox1->currentRow() >= 0;
    for (QAction* a : {Akce_Resize, Akce_UlozitJako, Akce_ZkopirovatDoSchranky, Akce_OdstranitSoubor}) a->setEnabled(selected);
}

void THlavni::Akce_ResizeExecute()
{
    const QString sel = ListFileName();
    if (sel.isEmpty()) {
        velorin::InfoBox(QStringLiteral("Není vybrán žádný soubor ..."));
        return;
    }
    const QFileInfo selInfo(sel);
    const QString name = selInfo.fileName();
    const QString target = Dialogs().SaveFileName(
        this, QStringLiteral("Zmenšit obrázek podle nastavených parametrů a uložit ho pod názvem ..."),
        selInfo.absolutePath(), name, QStringLiteral("JPEG Bitmap (JPG) (*.jpg)"), selInfo.suffix(), true);
    if (target.isEmpty()) return;
    SetBusyCursor(true);
    struct Restore {
        THlavni* w;
        ~Restore() { w->SetBusyCursor(false); }
    } restore{this};
    auto work = std::make_unique<TWorkImage>();
    if (!selInfo.isFile() || !IsReadableFile(sel.toStdString())) {
        const QString text = QStringLiteral("Soubor \"") + sel + QStringLiteral("\" nebyl nalezen nebo je nevhodného formátu");
        LogEvent(text, Error);
        velorin::InfoBox(text + QLatin1Char('.'));
        return;
    }
    work->IO().LoadFile(sel.toStdString());
    TFileJob job;
    job.name = name;
    job.sourcePath = sel;
    job.targetPath = target;
    job.options = RunOptions();
    job.options.stripExif = job.options.stripIptc = false;  // the metadata read are written again
    job.filter = FilterFromMethodIndex(job.options.methodIndex);
    const TResizeOutcome outcome = ResizeLoadedImage(*work, job, SameFile(target, sel));
    const QString dims = QString::number(outcome.size.w) + QLatin1Char('x') + QString::number(outcome.size.h);
    // Each outcome goes to the log and, with a full stop or in its own words, to a box.
    QString line, box;
    LogSeverity severity = Info;
    switch (outcome.result) {
    case rrUnchanged: line = QStringLiteral("Soubor \"") + name + QStringLiteral("\" zůstal bez změny rozměrů"); break;
    case rrCopied: line = QStringLiteral("Soubor \"") + name + QStringLiteral("\" byl zkopírován  bez změny rozměrů"); break;
    case rrCopyFailed:
        line = QStringLiteral("Chyba při kopírování souboru \"") + name + QLatin1Char('"');
        severity = Error;
        break;
    case rrSaved:
        line = QStringLiteral("Soubor \"") + name + QStringLiteral("\" byl úspěšně zpracován (") + dims + QLatin1Char(')');
        box = QStringLiteral("Soubor \"") + sel + QStringLiteral("\" byl úpěšně zpracován (") + dims + QStringLiteral(").");
        break;
    case rrSaveFailed:
        line = QStringLiteral("Chyba při zpracování souboru \"") + sel + QLatin1Char('"');
        severity = Error;
        break;
    }
    LogEvent(line, severity);
    velorin::InfoBox(box.isEmpty() ? line + QLatin1Char('.') : box);
    const bool written = outcome.result == rrCopied || outcome.result == rrSaved;
    if (written && SameFile(FolderOf(target), FolderOf(sel))) {
        RereadList(QFileInfo(target).fileName());
        FLBox1Click();
    }
}

void THlavni::Akce_UlozitJakoExecute()
{
    if (FLBox1->currentRow() < 0) {
        velorin::InfoBox(QStringLiteral("Není vybrán žádný soubor ..."));
        return;
    }
    auto work = std::make_unique<TWorkImage>();
    work->IO().LoadFile(QDir(listFolder_).filePath(FLBox1->currentItem()->text()).toStdString());
    const QString path = Dialogs().SaveImageFileName(
        this, QStringLiteral("Uložit obrázek jako"), listFolder_, FLBox1->currentItem()->text(),
        QStringLiteral("JPEG Bitmap (*.jpg *.jpeg *.jpe *.jif);;Portable Network Graphics (*.png);;"
                       "TIFF Bitmap (*.tif *.tiff);;Windows Bitmap (*.bmp *.dib);;"
                       "Portable Pixmap, GrayMap, BitMap (*.ppm *.pgm *.pbm *.pxm)"),
        TImageView::ToQImage(work->Buffer()));
    if (!path.isEmpty()) work->IO().SaveFile(path.toStdString());
}

void THlavni::Akce_ZkopirovatDoSchrankyExecute()
{
    if (FLBox1->currentRow() < 0) {
        velorin::InfoBox(QStringLiteral("Není vybrán žádný soubor ..."));
        return;
    }
    auto work = std::make_unique<TWorkImage>();
    work->IO().LoadFile(QDir(listFolder_).filePath(FLBox1->currentItem()->text()).toStdString());
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setImage(TImageView::ToQImage(work->Buffer()));
}

void THlavni::Akce_OdstranitSouborExecute() { DeleteSelectedImage(); }

void THlavni::DeleteSelectedImage()
{
    const QString sel = ListFileName();
    if (sel.isEmpty()) {
        velorin::InfoBox(QStringLiteral("Není vybrán žádný soubor ..."));
        return;
    }
    const QString name = QFileInfo(sel).fileName();
    if (AskBox(QStringLiteral("Varování"), QStringLiteral("Opravdu chcete obrázek  ") + name + QStringLiteral("  odstranit?"),
               YesNoWarning) != AskYes)
        return;
    if (!QFile::remove(sel)) {
        InfoBoxCaption(QStringLiteral("Upozornění"), QStringLiteral("Soubor :  ") + name + QStringLiteral("  se nepodařilo odstranit."));
        return;
    }
    int i = FLBox1->currentRow();
    {
        const QSignalBlocker block(FLBox1);
        delete FLBox1->takeItem(i);
        if (i > FLBox1->count() - 1) i = FLBox1->count() - 1;
        if (FLBox1->count() > 0) FLBox1->setCurrentRow(i);
        else FLBox1->setCurrentRow(-1);
    }
    FLBox1Click();
    LogEvent(QStringLiteral("Soubor \"") + sel + QStringLiteral("\" byl odstraněn"), Info);
}

void THlavni::Akce_UlozitExecute()
{
    if (VypisProcesu->topLevelItemCount() == 0) return;
    const QString caption = La_VypisProcesu->text();
    QString f = Dialogs().SaveFileName(this, QString(), QString(), caption,
                                       caption + QStringLiteral(" (*.log)"), QString(), false);
    if (f.isEmpty()) return;
    const QFileInfo info(f);
    const QString base = info.fileName();
    const int dot = static_cast<int>(base.lastIndexOf(QLatin1Char('.')));
    if (dot < 0) f += QStringLiteral(".log");
    else if (base.mid(dot).toLower() != QLatin1String(".log")) f = info.dir().filePath(base.left(dot) + QStringLiteral(".log"));
    if (QFileInfo::exists(f) &&
        AskBox(QString(), QStringLiteral("Soubor ") + f + QStringLiteral(" již existuje.") + QStringLiteral("\r\n") +
                              QStringLiteral("Chcete jej přepsat?"), YesNoWarning) != AskYes)
        return;
    SaveLogToFile(LogLines(VypisProcesu), f, kTitle);
}

void THlavni::Akce_TiskExecute()
{
    if (VypisProcesu->topLevelItemCount() == 0) return;
    QPrinter printer;
    if (!Dialogs().PrintSetup(this, printer)) return;
    PrintLog(VypisProcesu, kTitle, printer);
}

}  // namespace velorin
