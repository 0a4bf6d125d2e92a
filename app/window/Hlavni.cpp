/*
 * Builds the main window, fills its controls and answers what the user does with them. The
 * constructor makes the helper objects, then the controls, then the connections, and fills in
 * texts and kept settings last; these steps depend on that order. The controls themselves hold the
 * state of a run: sizes sit in the spinners, folders in the two fields and the current photo in
 * the list, and handlers read them from there. Two single-shot timers turn a burst of resizing or
 * of changed settings into one reload or one comparison. Closing takes a different path while a
 * run is going: the run is asked to stop and the window stays open.
 */
#include "app/window/Hlavni.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <exception>

#include "app/AppMessages.h"
#include "app/dialogs/CompareWindow.h"
#include "app/dialogs/Dialogs.h"
#include "app/dialogs/HelpWindow.h"
#include "app/dialogs/MessageBoxes.h"
#include "app/dialogs/Seznam.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/LogView.h"
#include "app/widgets/UpDown.h"
#include "app/window/HlavniUi.h"
#include "app/window/LogCommands.h"
#include "app/window/PresetCommands.h"
#include "app/window/RunThread.h"
#include "app/window/SingleImageCommands.h"
#include "app/window/WindowHost.h"
#include "batch/log/Language.h"
#include "batch/log/ProcessLog.h"
#include "batch/files/FileNameBytes.h"
#include "batch/options/Settings.h"
#include "batch/log/SystemInfo.h"
#include "batch/photo/WorkImage.h"
#include "imaging/CpuInfo.h"

namespace velorin {

namespace {

// RychlaVolbaSelect cuts these texts at the 'x' and counts on one space on either side of it. An
// entry written "320x240" would give a width of 32.
const char* const kQuickSizes[] = {"128 x 96",   "160 x 120",   "320 x 240",   "400 x 300",  "640 x 480",
                                   "800 x 600",  "1024 x 768",  "1200 x 900",  "1280 x 800", "1280 x 1024",
                                   "1400 x 1050", "1680 x 1050", "1680 x 1200", "1920 x 1200"};

}  // namespace

// The helpers receive `*ui_` while it still has no controls, since Setup makes those in the body.
// Their constructors therefore must not touch a control. They also take `*host_`, so host_ has to
// be declared before them in the class.
THlavni::THlavni(const QString& settingsPath, QWidget* parent)
    : QWidget(parent),
      Jobs(ProcessorCoreCount()),
      ui_(std::make_unique<THlavniUi>()),
      settingsPath_(settingsPath.isEmpty() ? TSettings::DefaultPath() : settingsPath),
      host_(std::make_unique<TWindowHost>(*ui_, [this](const QString& folder) { ShowFolder(folder); })),
      singleImage_(std::make_unique<TSingleImageCommands>(*this, *ui_, *host_)),
      logCommands_(std::make_unique<TLogCommands>(*this, *ui_)),
      presets_(std::make_unique<TPresetCommands>(*this, *ui_, *host_)),
      run_(std::make_unique<TRunThread>(*host_))
{
    connect(run_.get(), &TRunThread::Finished, this, &THlavni::RunEnded);
    setObjectName(QStringLiteral("Hlavni"));
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    // The maximise button is left out of the hints, so the window grows by dragging its edges.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // A folder or a photo dropped anywhere on the window becomes the source folder; the edit
    // boxes leave such drops to it instead of taking the path as text.
    setAcceptDrops(true);
    // The window opens at its designed size and may grow, giving the room to the log and the list.
    resize(THlavniUi::kDesignSize);
    setMinimumSize(THlavniUi::kDesignSize);
    // The font is set before Setup because the controls inherit it and the layout measures
    // captions with it to widen buttons; set later, those widths would be for another font.
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    // The resize above happens while the window is hidden, and Qt holds back its resize event
    // until the showing. By then Setup has made the controls that resizeEvent uses.
    ui_->Setup(this);
    // Each start() begins the 150 ms afresh, so dragging an edge decodes the photo once, after the
    // dragging pauses, and not at every step. The row is looked at again when the time is up
    // because the list may have changed meanwhile.
    previewReload_ = new QTimer(this);
    previewReload_->setSingleShot(true);
    previewReload_->setInterval(150);
    connect(previewReload_, &QTimer::timeout, this, [this] {
        if (ui_->FLBox1->currentRow() >= 0) FLBox1Click();
    });
    // Works the same way for an open comparison: four changes less than 300 ms apart lead to one
    // comparison, made with the last values.
    compareAgain_ = new QTimer(this);
    compareAgain_->setSingleShot(true);
    compareAgain_->setInterval(300);
    connect(compareAgain_, &QTimer::timeout, this, &THlavni::CompareSelected);
    // Connected before FormCreate, so that what it puts into the controls already reaches the
    // handlers, such as the one that enables Start and Test.
    ConnectHandlers();
    FormCreate();
}

// Defined here and not in the header, where the types held by the unique_ptr members are merely
// declared and could not be deleted.
THlavni::~THlavni() = default;

// Gives the controls their starting state. The kept settings come last, so that they replace the
// defaults set before them.
void THlavni::FormCreate()
{
    // The closing slash matters: Tl_NavodClick appends file names to this directly.
    ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    ui_->MetodaVyhlazovani->addItems(TMainWindowTexts::Methods());
    for (const char* size : kQuickSizes) ui_->RychlaVolba->addItem(QString::fromLatin1(size));
    // Adding the first item to an empty combo box makes it current, so the box would read "128 x
    // 96" beside a size of 640 x 480. The text is emptied to avoid that.
    ui_->RychlaVolba->setEditText(QString());
    const int method = TSettings(settingsPath_).ReadMethod();
    // A kept number outside 0 to 3 selects no method at all: 7 becomes -1, an empty box.
    ui_->MetodaVyhlazovani->setCurrentIndex(method >= 0 && method <= 3 ? method : -1);
    ui_->ImageView1->IO().IOParams().SetLoadThumbnail(true);
    // The preview shows every photo upright, whatever way its camera stored it.
    ui_->ImageView1->IO().IOParams().SetAutoOrient(true);
    // Without a thumbnail the picture is decoded no larger than the preview shows it.
    ui_->ImageView1->IO().JpegScaleKeeps = [view = ui_->ImageView1](int32_t w, int32_t h) {
        // One side reaching the preview is enough, because a picture fitted with its shape kept is
        // limited by one side. In a preview of 240 x 160, a decode of 300 x 150 is shown as 240 x
        // 120 and needs no enlarging. The view's size is read at each call, so an enlarged window
        // is taken into account.
        return w >= view->width() || h >= view->height();
    };
    SetLogColumnsFromCaptions();
    ui_->ProgressBar1->hide();
    ui_->Tl_Start->setEnabled(false);
    ui_->Tl_Test->setEnabled(false);
    // The spinners got their first positions in Setup, before their signals were connected, so the
    // labels are filled by hand: 640 pixels give 22.57.
    RefreshCentimetres(ui_->La_Sirka_cm, ui_->Sirka);
    RefreshCentimetres(ui_->La_Vyska_cm, ui_->Vyska);
    const int system = SystemMajorVersion();
    UseModernFolderDialog = system >= 6 && system < 10;
    // RadioButton1 was checked in Setup before its signal was connected, so the prefix box is
    // brought into line by a direct call.
    RadioButton1Click();
    // RereadList needs a folder to list, so this has to be set first.
    listFolder_ = QDir::currentPath();
    RereadList();
    ShowKeptSettings();
}

void THlavni::CommitSizes()
{
    for (TUpDown* spinner : {ui_->Sirka, ui_->Vyska, ui_->Kvalita}) spinner->Commit();
}

void THlavni::SetLogColumnsFromCaptions()
{
    // The time column as designed, wider where the locale's time is longer ("10:59:59 PM").
    const QString latest = LogTimeText(QDateTime(QDate(2000, 1, 1), QTime(22, 59, 59)));
    // At least 60 pixels, otherwise the measured text and 8 more: a text of 70 gives 78, one of 40
    // stays at 60.
    const int timeWidth = std::max(60, ui_->VypisProcesu->fontMetrics().horizontalAdvance(latest) + 8);
    SetupLogColumns(ui_->VypisProcesu, TMainWindowTexts::LogColumns(), QStringLiteral("24|%1|0").arg(timeWidth));
}

// Either refuses to close and asks the run to stop, or saves the settings and accepts.
void THlavni::closeEvent(QCloseEvent* event)
{
    if (run_->Running()) {
        // A run is going: stop it after the files it has started and close when it has ended;
        // a decode still going a second later is interrupted, as the command line does on a signal.
        host_->SetWindowClosing();
        StopForClosing();
        run_->InterruptDecoding(std::chrono::seconds(1));
        // Ignoring the event keeps the window and its controls in being while the run's thread
        // still uses them.
        event->ignore();
        return;
    }
    // An exception must not leave an event handler, as Qt does not carry it through its event
    // loop. It is caught here, and the event is accepted in both cases.
    try {
        FormClose();
    } catch (const std::exception& e) {
        // The window closes regardless; the user learns the settings were not remembered.
        Dialogs().Message(this, QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), QString::fromUtf8(e.what()));
    }
    event->accept();
}

void THlavni::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, for example on restoring a minimised window.
    // They and later showings leave the window where the user put it.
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
    // In an area 1040 high, a frame of 700 starts 170 below the top. One of 1100 would start 30
    // above it, so the offset is held at 0.
    move(area.x() + (area.width() - frame.width()) / 2, area.y() + std::max(0, (area.height() - frame.height()) / 2));
}

void THlavni::resizeEvent(QResizeEvent* event)
{
    // Taken before Fit moves the controls, so that a resize that leaves the preview's size
    // unchanged loads nothing.
    const QSize preview = ui_->ImageView1->size();
    ui_->Fit(size());
    // The photo is loaded again for the preview's new size once the window stops changing size.
    if (ui_->ImageView1->size() != preview && ui_->FLBox1->currentRow() >= 0) previewReload_->start();
    QWidget::resizeEvent(event);
}

// Sees the events of the size boxes, folder fields and preview before they do. Returning true
// swallows the event; the rest goes on to its control.
bool THlavni::eventFilter(QObject* watched, QEvent* event)
{
    const bool sizeBox = watched == ui_->PoleSirka || watched == ui_->PoleVyska || watched == ui_->PoleKvalita;
    if (sizeBox && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Moving the focus, deleting forward and selecting all are keys, not typed characters: they
        // always pass.
        const bool selectAll = key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier;
        const bool typed = key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Delete && !selectAll;
        // Keys without text, such as the arrows, pass here. Otherwise the first character decides:
        // digits, a dot and character 8, which is Backspace, go on to the box.
        if (typed && !text.isEmpty()) {
            const QChar c = text.at(0);
            const bool allowed = c == QChar(8) || c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
            if (!allowed) return true;
        }
    }
    const bool folderField = watched == ui_->Ed_AdresarZdroj || watched == ui_->Ed_AdresarCil;
    if (folderField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool opens = (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) ||
                           (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier);
        if (opens) {
            if (watched == ui_->Ed_AdresarZdroj) Tl_Oblib1Click();
            else Tl_Oblib2Click();
            // Swallowed, so that the field does not act on the same key once the history has
            // closed.
            return true;
        }
    }
    const bool button = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    // `button` stands before the cast because the event is a QMouseEvent just for those types. The
    // press and release are not swallowed, so the preview still receives them.
    if (watched == ui_->ImageView1 && button && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (event->type() == QEvent::MouseButtonPress) ImageView1MouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
        else ImageView1MouseUp();
    }
    return QWidget::eventFilter(watched, event);
}

// Serves both folder fields. Start needs source and destination, Test the source alone.
// MenuSeznamPopup relies on the state of Start set here.
void THlavni::Ed_AdresarZdrojChange()
{
    ui_->Tl_Start->setEnabled(!ui_->Ed_AdresarZdroj->text().isEmpty() && !ui_->Ed_AdresarCil->text().isEmpty());
    ui_->Tl_Test->setEnabled(!ui_->Ed_AdresarZdroj->text().isEmpty());
}

void THlavni::RadioButton1Click()
{
    const bool keep = ui_->RadioButton1->isChecked();
    // The keyboard enters the pair at the checked button; the arrow keys move between the two.
    ui_->RadioButton1->setFocusPolicy(keep ? Qt::StrongFocus : Qt::ClickFocus);
    ui_->RadioButton2->setFocusPolicy(keep ? Qt::ClickFocus : Qt::StrongFocus);
    ui_->Predpona->setEnabled(!keep);
    QPalette p = ui_->Predpona->palette();
    // The normal colour comes from the window's palette, since the box's own may already hold the
    // silver set by an earlier call.
    p.setColor(QPalette::Base, keep ? QColor(0xC0, 0xC0, 0xC0) : palette().color(QPalette::Base));
    // The platform's grey for disabled text all but vanishes on silver.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x4C, 0x4C, 0x4C));
    ui_->Predpona->setPalette(p);
}

void THlavni::RefreshCentimetres(QLabel* label, TUpDown* spinner)
{
    label->setText(CentimetreText(spinner->Position()));
}

void THlavni::Tl_SirkaPlusClick()
{
    ui_->Sirka->SetPosition(ui_->Sirka->Position() + 50);
    RefreshCentimetres(ui_->La_Sirka_cm, ui_->Sirka);
}

void THlavni::Tl_SirkaMinusClick()
{
    // At 50 or less the press does nothing, as the width would fall to zero or below; 60 still
    // goes to 10.
    if (ui_->Sirka->Position() <= 50) return;
    ui_->Sirka->SetPosition(ui_->Sirka->Position() - 50);
    RefreshCentimetres(ui_->La_Sirka_cm, ui_->Sirka);
}

void THlavni::Tl_VyskaPlusClick()
{
    ui_->Vyska->SetPosition(ui_->Vyska->Position() + 50);
    RefreshCentimetres(ui_->La_Vyska_cm, ui_->Vyska);
}

void THlavni::Tl_VyskaMinusClick()
{
    if (ui_->Vyska->Position() <= 50) return;
    ui_->Vyska->SetPosition(ui_->Vyska->Position() - 50);
    RefreshCentimetres(ui_->La_Vyska_cm, ui_->Vyska);
}

// Takes the size from the chosen text. In "1024 x 768" the 'x' is the sixth character, so p is 6:
// the left 4 characters give 1024, and the text from index 7 gives 768.
void THlavni::RychlaVolbaSelect(int index)
{
    const QString t = ui_->RychlaVolba->itemText(index);
    const int p = static_cast<int>(t.indexOf(QLatin1Char('x'))) + 1;  // 1-based
    // p is 0 without an 'x' and 1 when the text starts with it; neither leaves a width to read.
    if (p < 2) return;
    const int width = t.left(p - 2).trimmed().toInt();
    const int height = t.mid(p + 1).trimmed().toInt();
    ui_->Sirka->SetPosition(width);
    ui_->Vyska->SetPosition(height);
}

void THlavni::Tl_NavodClick()
{
    // Beside the program in a build tree, in the shared data folder once installed; the help in
    // the interface's language (Velorin.en.html) where there is one, the Czech Velorin.html otherwise.
    const auto found = [this](const QString& name) {
        const QString beside = ProgramDir + name;
        const QString installed = QDir::cleanPath(ProgramDir + QStringLiteral("../share/velorin/help/") + name);
        // The path beside the program is also the answer when neither file exists, so the message
        // about missing help names that one.
        return QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed;
    };
    QString help = found(QStringLiteral("Velorin.html"));
    if (InterfaceLanguage() != QLatin1String(kSourceLanguage)) {
        const QString translated = found(QStringLiteral("Velorin.%1.html").arg(InterfaceLanguage()));
        if (QFileInfo::exists(translated)) help = translated;
    }
    if (!QFileInfo::exists(help))
        InfoBoxCaption(TMainWindowTexts::HelpCaption(), TMainWindowTexts::HelpMissing(help));
    else if (!ShellOpen(help, QString()))
        ShowHelpWindow(help);  // no browser takes it
}

void THlavni::ShowHelpWindow(const QString& page)
{
    // The QPointer turns null when the window is deleted, and the next call then makes a new one.
    if (!helpWindow_) helpWindow_ = new THelpWindow(this);
    static_cast<THelpWindow*>(helpWindow_.data())->ShowPage(page);
}

void THlavni::Tl_OProgramuClick() { ShowAbout(QString::fromUtf8(kApplicationTitle), QStringLiteral("2010-12-20")); }

// Keeps HistoryKind set just while the dialog is open. `list` is declared after `reset` and so is
// destroyed first; the kind is cleared after that, even if the dialog throws.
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

QRect THlavni::FolderFieldGeometry(bool source) const
{
    return source ? ui_->Ed_AdresarZdroj->geometry() : ui_->Ed_AdresarCil->geometry();
}

void THlavni::LogEvent(const QString& text, LogSeverity severity) { host_->LogEvent(text, severity); }

// Called right before the log's menu opens, so the folder is checked on disk at that moment.
void THlavni::MenuVypisPopup()
{
    const bool any = ui_->VypisProcesu->topLevelItemCount() > 0;
    ui_->Akce_Tisk->setEnabled(any);
    ui_->Akce_Ulozit->setEnabled(any);
    const QString folder = DestinationToOpen();
    ui_->Akce_OtevritCil->setEnabled(!folder.isEmpty() && QFileInfo(folder).isDir());
}

QString THlavni::DestinationToOpen() const
{
    const QString last = host_->LastDestination();
    return last.isEmpty() ? ui_->Ed_AdresarCil->text() : last;
}

QStringList THlavni::SelectedNames() const
{
    QStringList names;
    // Walks the rows because selectedItems() promises no order, while a run over the selection
    // follows the list's.
    for (int i = 0; i < ui_->FLBox1->count(); ++i)
        if (ui_->FLBox1->item(i)->isSelected()) names << ui_->FLBox1->item(i)->text();
    return names;
}

void THlavni::MenuSeznamPopup()
{
    // The list's menu contains the same four actions as the preview's, so their state is set by
    // the same method.
    MenuObrazekPopup();
    ui_->Akce_ZpracovatVybrane->setEnabled(!SelectedNames().isEmpty() && ui_->Tl_Start->isEnabled() && !run_->Running());
}

void THlavni::Akce_OtevritCilExecute()
{
    const QString folder = DestinationToOpen();
    // Checked again because the folder can disappear between opening the menu and choosing the
    // action.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    if (!ShellOpen(folder, QString())) InfoBox(TMainWindowTexts::DestinationNotOpened(QDir::toNativeSeparators(folder)));
}

void THlavni::MenuObrazekPopup()
{
    const bool selected = ui_->FLBox1->currentRow() >= 0;
    for (QAction* a : {ui_->Akce_Resize, ui_->Akce_UlozitJako, ui_->Akce_ZkopirovatDoSchranky, ui_->Akce_OdstranitSoubor})
        a->setEnabled(selected);
}

void THlavni::Akce_ResizeExecute()
{
    // The shortcut can fire with the focus still in a size box, so typed values are committed
    // before the resize.
    CommitSizes();
    singleImage_->Resize();
}
void THlavni::Akce_UlozitJakoExecute() { singleImage_->SaveAs(); }
void THlavni::Akce_ZkopirovatDoSchrankyExecute() { singleImage_->CopyToClipboard(); }
void THlavni::Akce_OdstranitSouborExecute() { DeleteSelectedImage(); }
void THlavni::DeleteSelectedImage() { singleImage_->Delete(); }
void THlavni::Akce_UlozitExecute() { logCommands_->Save(); }
void THlavni::Akce_TiskExecute() { logCommands_->Print(); }

void THlavni::ImageView1MouseDown(QPoint at)
{
    // The preview holds a thumbnail or a reduced decode; the real pixels need the whole picture.
    QImage pixels;
    const QString path = ListFileName();
    if (!path.isEmpty()) {
        TWorkImage work;
        work.IO().IOParams().SetAutoOrient(true);  // upright, as the preview shows it
        try {
            work.IO().LoadFile(PathBytes(path));
            pixels = TImageView::ToQImage(work.Buffer());
        } catch (const EFileError&) {
            // Gone meanwhile: what the preview holds is shown as it is.
        }
    }
    // Without a file or a readable picture, the preview shows what it already holds, no longer
    // fitted.
    if (pixels.isNull()) ui_->ImageView1->SetFit(false);
    else ui_->ImageView1->ShowActualPixels(pixels, at);
}

void THlavni::ImageView1MouseUp() { ui_->ImageView1->SetFit(true); }

void THlavni::Tl_PorovnatClick()
{
    if (ListFileName().isEmpty()) {
        InfoBox(TSingleImageTexts::NoFileSelected());
        return;
    }
    if (!compare_) {
        auto* window = new TCompareWindow(this);
        // Closing deletes the window, which empties the QPointer compare_, so the next press makes
        // a new one.
        window->setAttribute(Qt::WA_DeleteOnClose);
        compare_ = window;
    }
    // Shown before CompareSelected, which does nothing for a window that is not visible.
    compare_->show();
    compare_->raise();
    compare_->activateWindow();
    CompareSelected();
}

void THlavni::CompareSelected()
{
    // The timer may call this after the comparison was closed or the selection lost, so everything
    // is checked again. The options are read now, not when the change was made.
    if (!compare_ || !compare_->isVisible() || ListFileName().isEmpty()) return;
    static_cast<TCompareWindow*>(compare_.data())->Compare(ListFileName(), host_->RunOptions());
}

void THlavni::Tl_PredvolbyClick() { presets_->ShowMenu(); }
void THlavni::ApplyPreset(const QString& name) { presets_->Apply(name); }
void THlavni::SavePreset() { presets_->Save(); }
void THlavni::DeletePreset(const QString& name) { presets_->Delete(name); }

}  // namespace velorin
