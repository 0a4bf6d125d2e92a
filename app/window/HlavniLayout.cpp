// The main window's layout: every control at the place, size and caption it was designed with,
// the tab order, and the edges each control follows when the window grows.
#include "app/window/HlavniUi.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

#include "app/AppMessages.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/LogView.h"
#include "app/widgets/UpDown.h"

namespace velorin {

namespace {

template <typename W>
W* Make(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QLabel* Label(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& text)
{
    auto* l = Make<QLabel>(parent, name, x, y, w + 40, h + 2);  // room for a wider font than the design's
    l->setText(text);
    return l;
}

// The width button `b` needs to show `text` whole; its own when that is enough.
int WidthFor(QPushButton* b, const QString& text)
{
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = text;
    const int room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width();
    const int caption = b->fontMetrics().horizontalAdvance(text);
    return caption > room ? b->width() - room + caption + 4 : b->width();
}

// A button wider than designed when its caption needs it, growing to the right.
QPushButton* Button(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& text)
{
    auto* b = Make<QPushButton>(parent, name, x, y, w, h);
    b->setText(text);
    b->resize(WidthFor(b, text), h);
    return b;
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

}  // namespace

QString CentimetreText(int pixels) { return TMainWindowTexts::Centimetres(QLocale().toString(pixels * 0.035273, 'f', 2)); }

void THlavniUi::Setup(QWidget* window)
{
    BuildListAndPreview(window);
    BuildSourceFolderRow(window);
    BuildSizeGroup(window);
    BuildDestinationFolderRow(window);
    BuildNamingGroup(window);
    BuildLogAndButtons(window);
    BuildActionsAndMenus(window);
    OrderTabs();
    TieToEdges();
}

// An enlarged window gives a share of its width to the left column, whose preview takes what it
// needs of the height to keep the shape of a photo, the file list the rest: everything right of the
// column is laid out for the rest of the width and moved over by the column's share.
void THlavniUi::Fit(QSize client)
{
    const int dx = std::max(0, client.width() - kDesignSize.width()), dy = std::max(0, client.height() - kDesignSize.height());
    const int wider = dx * 2 / 5;
    anchors_.Apply(QSize(client.width() - wider, client.height()));
    for (QWidget* c : rightColumn_) c->move(c->x() + wider, c->y());
    const QRect list = leftColumn_[0], preview = leftColumn_[1], size = leftColumn_[2], line = leftColumn_[3];
    const int previewWidth = preview.width() + wider;
    const int previewHeight = std::clamp(previewWidth * 2 / 3, preview.height(), preview.height() + dy * 3 / 4);
    const int taller = previewHeight - preview.height();
    FLBox1->setGeometry(list.x(), list.y(), previewWidth, list.height() + dy - taller);
    ImageView1->setGeometry(preview.x(), preview.y() + dy - taller, previewWidth, previewHeight);
    La_Rozmery->setGeometry(size.x(), size.y() + dy, previewWidth, size.height());
    Bevel1->setGeometry(line.x(), line.y() + dy, line.width() + dx, line.height());
    FitEventColumn(VypisProcesu);
}

void THlavniUi::BuildListAndPreview(QWidget* window)
{
    FLBox1 = Make<QListWidget>(window, "FLBox1", 8, 8, 240, 354);
    // Several photos at once with Ctrl and Shift clicks and Ctrl+A, for "Zpracovat vybrané"; the
    // current one is the one previewed and the one the preview's commands act on.
    FLBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FLBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    // One line of text each: laid out without measuring every item, which a tree of photos needs.
    FLBox1->setUniformItemSizes(true);
    ImageView1 = Make<TImageView>(window, "ImageView1", 8, 368, 240, 160);
    ImageView1->setContextMenuPolicy(Qt::CustomContextMenu);
    La_Rozmery = Make<QLabel>(window, "La_Rozmery", 8, 534, 240, 13);
    La_Rozmery->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Bevel1 = Make<QFrame>(window, "Bevel1", 8, 546, 722, 9);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
}

void THlavniUi::BuildSourceFolderRow(QWidget* window)
{
    PopiskaAdresar = Label(window, "PopiskaAdresar", 310, 8, 125, 13, TMainWindowTexts::SourceFolder());
    // Says when the list holds only the photos the program was started with, not the whole folder.
    La_Vyber = Make<QLabel>(window, "La_Vyber", 480, 8, 250, 15);
    La_Vyber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Ed_AdresarZdroj = FolderField(window, "Ed_AdresarZdroj", 24);
    Tl_Oblib1 = HistoryButton(window, "Tl_Oblib1", 24);
    Dir1 = Button(window, "Dir1", 700, 24, 24, 21, QStringLiteral("..."));
}

void THlavniUi::BuildDestinationFolderRow(QWidget* window)
{
    PopiskaCil = Label(window, "PopiskaCil", 309, 211, 114, 13, TMainWindowTexts::DestinationFolder());
    Ed_AdresarCil = FolderField(window, "Ed_AdresarCil", 232);
    Tl_Oblib2 = HistoryButton(window, "Tl_Oblib2", 232);
    Dir2 = Button(window, "Dir2", 700, 232, 24, 21, QStringLiteral("..."));
}

void THlavniUi::BuildSizeGroup(QWidget* window)
{
    GroupBox1 = Make<QGroupBox>(window, "GroupBox1", 310, 49, 420, 152);
    GroupBox1->setTitle(TMainWindowTexts::SizeGroup());
    auto spinner = [this](QLineEdit* edit, const char* name, int y, int low, int high, int step, int position) {
        auto* s = new TUpDown(edit, low, high, step, position, GroupBox1);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(113, y, 17, 21);
        return s;
    };
    auto check = [this](const char* name, int y, const QString& text) {
        auto* c = Make<QCheckBox>(GroupBox1, name, 284, y, 134, 17);
        c->setText(text);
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
    PopiskaSirka = Label(GroupBox1, "PopiskaSirka", 8, 28, 26, 13, TMainWindowTexts::Width());
    PoleSirka = Make<QLineEdit>(GroupBox1, "PoleSirka", 64, 24, 49, 21);
    Sirka = spinner(PoleSirka, "Sirka", 24, 10, 4000, 1, 640);
    Tl_SirkaPlus = Button(GroupBox1, "Tl_SirkaPlus", 136, 24, 25, 21, QStringLiteral("+50"));
    Tl_SirkaMinus = Button(GroupBox1, "Tl_SirkaMinus", 160, 24, 25, 21, QStringLiteral("-50"));
    La_Sirka_cm = centimetres("La_Sirka_cm", 28);
    PopiskaVyska = Label(GroupBox1, "PopiskaVyska", 8, 59, 29, 13, TMainWindowTexts::Height());
    PoleVyska = Make<QLineEdit>(GroupBox1, "PoleVyska", 64, 56, 49, 21);
    Vyska = spinner(PoleVyska, "Vyska", 56, 10, 4000, 1, 480);
    Tl_VyskaPlus = Button(GroupBox1, "Tl_VyskaPlus", 136, 56, 25, 21, QStringLiteral("+50"));
    Tl_VyskaMinus = Button(GroupBox1, "Tl_VyskaMinus", 160, 56, 25, 21, QStringLiteral("-50"));
    La_Vyska_cm = centimetres("La_Vyska_cm", 60);
    PopiskaKvalita = Label(GroupBox1, "PopiskaKvalita", 8, 92, 47, 13, TMainWindowTexts::Quality());
    PoleKvalita = Make<QLineEdit>(GroupBox1, "PoleKvalita", 64, 88, 49, 21);
    Kvalita = spinner(PoleKvalita, "Kvalita", 88, 10, 100, 5, 75);
    La_Metoda = Label(GroupBox1, "La_Metoda", 8, 124, 36, 13, TMainWindowTexts::Method());
    MetodaVyhlazovani = Make<QComboBox>(GroupBox1, "MetodaVyhlazovani", 64, 120, 121, 21);
    La_RychlaVolba = Label(GroupBox1, "La_RychlaVolba", 288, 8, 62, 13, TMainWindowTexts::QuickSize());
    RychlaVolba = Make<QComboBox>(GroupBox1, "RychlaVolba", 288, 24, 121, 21);
    RychlaVolba->setEditable(true);
    RychlaVolba->setInsertPolicy(QComboBox::NoInsert);
    VolbaOdstranEXIF = check("VolbaOdstranEXIF", 56, TMainWindowTexts::StripExif());
    VolbaOdstranIPTC = check("VolbaOdstranIPTC", 80, TMainWindowTexts::StripIptc());
    VolbaOriznout = check("VolbaOriznout", 104, TMainWindowTexts::Crop());
    VolbaRozliseni72 = check("VolbaRozliseni72", 128, TMainWindowTexts::Dpi72());
    // Beside the method, under the centimetres: the options that have no box of their own.
    Tl_DalsiVolby = Button(GroupBox1, "Tl_DalsiVolby", 192, 120, 88, 21, TMainWindowTexts::ExtraOptionsButton());
    // Wide enough to count up to nine options on, between the method list and the option boxes.
    if (const int needed = WidthFor(Tl_DalsiVolby, TMainWindowTexts::ExtraOptionsButtonCount(9)); needed > Tl_DalsiVolby->width()) {
        const int left = MetodaVyhlazovani->geometry().right() + 3, right = VolbaOdstranEXIF->x() - 2;
        Tl_DalsiVolby->setGeometry(std::max(left, right - needed), 120, std::min(needed, right - left), 21);
    }
}

void THlavniUi::BuildNamingGroup(QWidget* window)
{
    GroupBox2 = Make<QGroupBox>(window, "GroupBox2", 310, 257, 420, 80);
    GroupBox2->setTitle(TMainWindowTexts::NamingGroup());
    RadioButton1 = Make<QRadioButton>(GroupBox2, "RadioButton1", 8, 16, 353 + 50, 17);
    RadioButton1->setText(TMainWindowTexts::KeepNames());
    RadioButton1->setChecked(true);
    RadioButton2 = Make<QRadioButton>(GroupBox2, "RadioButton2", 8, 32, 345 + 50, 17);
    RadioButton2->setText(TMainWindowTexts::PrefixNames());
    Predpona = Make<QLineEdit>(GroupBox2, "Predpona", 72, 52, 105, 21);
    Predpona->setText(QStringLiteral("N_"));
}

void THlavniUi::BuildLogAndButtons(QWidget* window)
{
    La_VypisProcesu = Label(window, "La_VypisProcesu", 309, 349, 66, 13, TMainWindowTexts::ProcessLog());
    VypisProcesu = Make<TLogView>(window, "VypisProcesu", 310, 368, 420, 160);
    VypisProcesu->setContextMenuPolicy(Qt::CustomContextMenu);

    Tl_Navod = Button(window, "Tl_Navod", 8, 568, 65, 25, TMainWindowTexts::HelpButton());
    Tl_OProgramu = Button(window, "Tl_OProgramu", 79, 568, 65, 25, TMainWindowTexts::AboutButton());
    Tl_Test = Button(window, "Tl_Test", 168, 568, 75, 25, TMainWindowTexts::TestButton());
    Tl_Porovnat = Button(window, "Tl_Porovnat", 248, 568, 56, 25, TCompareTexts::Button());
    ProgressBar1 = Make<QProgressBar>(window, "ProgressBar1", 310, 572, 170, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    // Beside Start: a preset is chosen just before a run.
    Tl_Predvolby = Button(window, "Tl_Predvolby", 490, 568, 80, 25, TPresetTexts::Button());
    Tl_Start = Button(window, "Tl_Start", 576, 568, 75, 25, TMainWindowTexts::StartButton());
    Tl_Konec = Button(window, "Tl_Konec", 656, 568, 75, 25, TMainWindowTexts::QuitButton());
}

void THlavniUi::BuildActionsAndMenus(QWidget* window)
{
    auto action = [window](const char* name, const QString& caption, const QKeySequence& keys) {
        auto* a = new QAction(caption, window);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        window->addAction(a);
        return a;
    };
    using T = TMainWindowTexts;
    Akce_Resize = action("Akce_Resize", T::ResizeAction(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    Akce_UlozitJako = action("Akce_UlozitJako", T::SaveAsAction(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Akce_ZkopirovatDoSchranky = action("Akce_ZkopirovatDoSchranky", T::CopyAction(), QKeySequence(Qt::CTRL | Qt::Key_C));
    Akce_OdstranitSoubor = action("Akce_OdstranitSoubor", T::DeleteAction(), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    Akce_Tisk = action("Akce_Tisk", T::PrintAction(), QKeySequence(Qt::CTRL | Qt::Key_P));
    Akce_Ulozit = action("Akce_Ulozit", T::SaveLogAction(), QKeySequence());
    Akce_OtevritCil = action("Akce_OtevritCil", T::OpenDestinationAction(), QKeySequence());
    Akce_ZpracovatVybrane = action("Akce_ZpracovatVybrane", T::RunSelectedAction(), QKeySequence());
    MenuObrazek = new QMenu(window);
    MenuObrazek->setObjectName(QStringLiteral("MenuObrazek"));
    MenuObrazek->addActions({Akce_Resize, Akce_UlozitJako, Akce_ZkopirovatDoSchranky, Akce_OdstranitSoubor});
    MenuVypis = new QMenu(window);
    MenuVypis->setObjectName(QStringLiteral("MenuVypis"));
    MenuVypis->addActions({Akce_Tisk, Akce_Ulozit});
    MenuVypis->addSeparator();
    MenuVypis->addAction(Akce_OtevritCil);
    MenuSeznam = new QMenu(window);
    MenuSeznam->setObjectName(QStringLiteral("MenuSeznam"));
    MenuSeznam->addActions({Akce_Resize, Akce_UlozitJako, Akce_ZkopirovatDoSchranky, Akce_OdstranitSoubor});
    MenuSeznam->addSeparator();
    MenuSeznam->addAction(Akce_ZpracovatVybrane);
    MenuPredvolby = new QMenu(window);
    MenuPredvolby->setObjectName(QStringLiteral("MenuPredvolby"));
}

void THlavniUi::OrderTabs()
{
    QWidget* order[] = {Ed_AdresarZdroj, Dir1,
                        PoleSirka, Sirka, Tl_SirkaPlus, Tl_SirkaMinus, PoleVyska, Vyska, Tl_VyskaPlus, Tl_VyskaMinus,
                        RychlaVolba, PoleKvalita, Kvalita, MetodaVyhlazovani,
                        VolbaOdstranEXIF, VolbaOdstranIPTC, VolbaOriznout, VolbaRozliseni72, Tl_DalsiVolby, Ed_AdresarCil, Dir2,
                        RadioButton1, RadioButton2, Predpona, Tl_Navod, Tl_OProgramu, Tl_Test, Tl_Porovnat, Tl_Predvolby, Tl_Start, Tl_Konec,
                        FLBox1, ImageView1, VypisProcesu};
    ImageView1->setFocusPolicy(Qt::StrongFocus);
    for (size_t i = 0; i + 1 < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

// An enlarged window's room goes to the left column (see Fit), the log and the folder fields; the
// folder buttons and the bottom row move with the edges they sit at, and everything else stays
// where it was laid out.
void THlavniUi::TieToEdges()
{
    leftColumn_ = {FLBox1->geometry(), ImageView1->geometry(), La_Rozmery->geometry(), Bevel1->geometry()};
    for (QWidget* c : {Ed_AdresarZdroj, Ed_AdresarCil}) anchors_.Add(c, akLeft | akTop | akRight);
    for (QWidget* c : {static_cast<QWidget*>(Tl_Oblib1), static_cast<QWidget*>(Dir1), static_cast<QWidget*>(Tl_Oblib2),
                       static_cast<QWidget*>(Dir2)})
        anchors_.Add(c, akRight | akTop);
    anchors_.Add(VypisProcesu, akLeft | akTop | akRight | akBottom);
    for (QWidget* c : {static_cast<QWidget*>(Tl_Navod), static_cast<QWidget*>(Tl_OProgramu), static_cast<QWidget*>(Tl_Test),
                       static_cast<QWidget*>(Tl_Porovnat), static_cast<QWidget*>(ProgressBar1)})
        anchors_.Add(c, akLeft | akBottom);
    for (QWidget* c : {Tl_Predvolby, Tl_Start, Tl_Konec}) anchors_.Add(c, akRight | akBottom);
    // What stays where it was laid out is tied too, so that each fitting starts from its design.
    for (QWidget* c : {static_cast<QWidget*>(PopiskaAdresar), static_cast<QWidget*>(La_Vyber), static_cast<QWidget*>(GroupBox1),
                       static_cast<QWidget*>(PopiskaCil), static_cast<QWidget*>(GroupBox2), static_cast<QWidget*>(La_VypisProcesu)})
        anchors_.Add(c, akLeft | akTop);
    for (QWidget* c : {static_cast<QWidget*>(PopiskaAdresar), static_cast<QWidget*>(La_Vyber), static_cast<QWidget*>(Ed_AdresarZdroj),
                       static_cast<QWidget*>(Tl_Oblib1), static_cast<QWidget*>(Dir1), static_cast<QWidget*>(GroupBox1),
                       static_cast<QWidget*>(PopiskaCil), static_cast<QWidget*>(Ed_AdresarCil), static_cast<QWidget*>(Tl_Oblib2),
                       static_cast<QWidget*>(Dir2), static_cast<QWidget*>(GroupBox2), static_cast<QWidget*>(La_VypisProcesu),
                       static_cast<QWidget*>(VypisProcesu), static_cast<QWidget*>(ProgressBar1), static_cast<QWidget*>(Tl_Predvolby),
                       static_cast<QWidget*>(Tl_Start), static_cast<QWidget*>(Tl_Konec)})
        rightColumn_.push_back(c);
}

}  // namespace velorin
