#include "app/window/Hlavni.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/AppMessages.h"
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
#include "batch/AspectRatio.h"
#include "batch/BatchMessages.h"
#include "batch/BatchRun.h"
#include "batch/FileIdentity.h"
#include "batch/FileNameBytes.h"
#include "batch/Settings.h"
#include "batch/SourceFiles.h"
#include "batch/SystemInfo.h"
#include "batch/WorkImage.h"
#include "imaging/CpuInfo.h"

namespace velorin {

namespace {

const char* const kQuickSizes[] = {"128 x 96",   "160 x 120",   "320 x 240",   "400 x 300",  "640 x 480",
                                   "800 x 600",  "1024 x 768",  "1200 x 900",  "1280 x 800", "1280 x 1024",
                                   "1400 x 1050", "1680 x 1050", "1680 x 1200", "1920 x 1200"};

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

// A folder dialog opens at the folder of its field, or at the other field's.
QString DialogStart(const QString& own, const QString& other) { return own.isEmpty() ? other : own; }

}  // namespace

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
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // A folder or a photo dropped anywhere on the window becomes the source folder; the edit
    // boxes leave such drops to it instead of taking the path as text.
    setAcceptDrops(true);
    // The window opens at its designed size and may grow, giving the room to the log and the list.
    resize(THlavniUi::kDesignSize);
    setMinimumSize(THlavniUi::kDesignSize);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    ui_->Setup(this);
    ConnectHandlers();
    FormCreate();
}

THlavni::~THlavni() = default;

void THlavni::FormCreate()
{
    ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    ui_->MetodaVyhlazovani->addItems(TMainWindowTexts::Methods());
    for (const char* size : kQuickSizes) ui_->RychlaVolba->addItem(QString::fromLatin1(size));
    ui_->RychlaVolba->setEditText(QString());
    const int method = TSettings(settingsPath_).ReadMethod();
    ui_->MetodaVyhlazovani->setCurrentIndex(method >= 0 && method <= 3 ? method : -1);
    ui_->ImageView1->IO().IOParams().SetLoadThumbnail(true);
    // The preview shows every photo upright, whatever way its camera stored it.
    ui_->ImageView1->IO().IOParams().SetAutoOrient(true);
    // Without a thumbnail the picture is decoded no larger than the preview shows it.
    ui_->ImageView1->IO().JpegScaleKeeps = [view = ui_->ImageView1](int32_t w, int32_t h) {
        return w >= view->width() || h >= view->height();
    };
    SetLogColumnsFromCaptions();
    ui_->ProgressBar1->hide();
    ui_->Tl_Start->setEnabled(false);
    ui_->Tl_Test->setEnabled(false);
    RefreshCentimetres(ui_->La_Sirka_cm, ui_->Sirka);
    RefreshCentimetres(ui_->La_Vyska_cm, ui_->Vyska);
    const int system = SystemMajorVersion();
    UseModernFolderDialog = system >= 6 && system < 10;
    RadioButton1Click();
    listFolder_ = QDir::currentPath();
    RereadList();
    ShowKeptSettings();
}

void THlavni::ShowKeptSettings()
{
    const TWindowSettings kept = TSettings(settingsPath_).ReadWindow();
    ShowRunOptions(kept.options);
    if (!kept.size.isEmpty()) {
        // Never larger than the desktop it opens on now, nor smaller than designed.
        QSize size = kept.size;
        if (const QScreen* desktop = QGuiApplication::primaryScreen()) size = size.boundedTo(desktop->availableSize());
        resize(size.expandedTo(minimumSize()));
    }
    // Folders that have gone meanwhile are left out.
    if (QFileInfo(kept.destination).isDir()) ui_->Ed_AdresarCil->setText(kept.destination);
    if (QFileInfo(kept.source).isDir()) {
        ui_->Ed_AdresarZdroj->setText(kept.source);
        ShowFolder(kept.source);
    }
}

void THlavni::ShowRunOptions(const TRunOptions& o)
{
    ui_->Sirka->Assign(o.targetWidth);
    ui_->Vyska->Assign(o.targetHeight);
    ui_->Kvalita->Assign(o.quality);
    ui_->MetodaVyhlazovani->setCurrentIndex(o.methodIndex >= 0 && o.methodIndex <= 3 ? o.methodIndex : -1);
    ui_->VolbaOdstranEXIF->setChecked(o.stripExif);
    ui_->VolbaOdstranIPTC->setChecked(o.stripIptc);
    ui_->VolbaOriznout->setChecked(o.crop);
    ui_->VolbaRozliseni72->setChecked(o.dpi72);
    (o.usePrefix ? ui_->RadioButton2 : ui_->RadioButton1)->setChecked(true);
    ui_->Predpona->setText(o.prefix);
    ui_->Extra = o.extra;
}

void THlavni::CommitSizes()
{
    for (TUpDown* spinner : {ui_->Sirka, ui_->Vyska, ui_->Kvalita}) spinner->Commit();
}

void THlavni::SetLogColumnsFromCaptions()
{
    SetupLogColumns(ui_->VypisProcesu, TMainWindowTexts::LogColumns(), QStringLiteral("24|60|0"));
}

void THlavni::Tl_DalsiVolbyClick()
{
    TExtraOptions chosen = ui_->Extra;
    if (!Dialogs().ExtraOptions(this, chosen)) return;
    const bool tree = ListsTree();
    ui_->Extra = chosen;
    if (ListsTree() != tree) RelistKeepingSelected();
    // Kept at once: the window may never close as it should.
    const TSettings settings(settingsPath_);
    try {
        settings.WriteExtraOptions(chosen);
    } catch (const std::runtime_error&) {
        velorin::InfoBox(TMainWindowTexts::SettingsNotSaved(settings.WritePath()));
    }
}

// The method as ever, and beside it everything else the window was left with.
void THlavni::FormClose()
{
    CommitSizes();
    TWindowSettings kept;
    kept.options = host_->RunOptions();
    kept.source = ui_->Ed_AdresarZdroj->text();
    kept.destination = ui_->Ed_AdresarCil->text();
    kept.size = size();
    TSettings(settingsPath_).WriteWindow(kept);
}

void THlavni::closeEvent(QCloseEvent* event)
{
    if (run_->Running()) {
        // A run is going: stop it after the files it has started and close when it has ended;
        // a decode still going a second later is interrupted, as the command line does on a signal.
        host_->SetWindowClosing();
        StopForClosing();
        run_->InterruptDecoding(std::chrono::seconds(1));
        event->ignore();
        return;
    }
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

void THlavni::resizeEvent(QResizeEvent* event)
{
    ui_->Fit(size());
    QWidget::resizeEvent(event);
}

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
        if (typed && !text.isEmpty()) {
            const QChar c = text.at(0);
            const bool allowed = c == QChar(8) || c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
            if (!allowed) return true;
        }
    }
    const bool button = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    if (watched == ui_->ImageView1 && button && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (event->type() == QEvent::MouseButtonPress) ImageView1MouseDown();
        else ImageView1MouseUp();
    }
    return QWidget::eventFilter(watched, event);
}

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

void THlavni::RychlaVolbaSelect(int index)
{
    const QString t = ui_->RychlaVolba->itemText(index);
    const int p = static_cast<int>(t.indexOf(QLatin1Char('x'))) + 1;  // 1-based
    if (p < 2) return;
    const int width = t.left(p - 2).trimmed().toInt();
    const int height = t.mid(p + 1).trimmed().toInt();
    ui_->Sirka->SetPosition(width);
    ui_->Vyska->SetPosition(height);
}

bool THlavni::RunGoing() const { return run_->Running(); }

// A run works on its own thread and leaves the window free. A press of a run's button while it
// goes reaches the engine within the run's next call to the window, as it would while the window
// let pending events run; it does nothing while the run is only ending (its progress hidden).
void THlavni::PressRunButton(void (*click)(IBatchHost&, int))
{
    if (!run_->Running()) {
        const int jobs = Jobs;
        run_->Start([click, jobs](IBatchHost& host) { click(host, jobs); });
    } else {
        run_->Press([this, click] {
            if (host_->ProgressVisible()) click(*host_, Jobs);
        });
    }
}

void THlavni::Tl_StartClick()
{
    if (!run_->Running()) {
        CommitSizes();
        if (!ConfirmOverwrite()) return;
    }
    PressRunButton(StartClick);
}

void THlavni::Tl_TestClick()
{
    if (!run_->Running()) CommitSizes();
    PressRunButton(TestClick);
}

bool THlavni::ConfirmOverwrite()
{
    const QString source = ui_->Ed_AdresarZdroj->text(), target = ui_->Ed_AdresarCil->text();
    // A press while a test run goes does nothing, and the engine answers missing folders itself.
    if (ui_->Tl_Test->text() == TBatchMessages::StopCaption() || !QFileInfo(source).isDir() || !QFileInfo(target).isDir() ||
        !SameFile(source, target))
        return true;
    const TRunOptions o = host_->RunOptions();
    int count = 0;
    for (int i = 0; i < host_->FileCount(); ++i) {
        const QFileInfo listed(host_->FileName(i));
        const QString name = o.usePrefix ? listed.dir().filePath(o.prefix + listed.fileName()) : listed.filePath();
        if (QFileInfo(QDir(target).filePath(name)).isFile()) ++count;
    }
    if (count == 0) return true;
    return AskBox(TMainWindowTexts::OverwriteCaption(), TMainWindowTexts::OverwriteQuestion(QDir::toNativeSeparators(source), count),
                  YesNoWarning) == AskYes;
}

// Stops the run as soon as it goes (hiding its progress, without a line); asked again at the
// run's next call to the window while the run is still starting.
void THlavni::StopForClosing()
{
    run_->Press([this] {
        if (host_->ProgressVisible()) host_->SetProgressVisible(false);
        else StopForClosing();
    });
}

void THlavni::RunEnded()
{
    if (host_->WindowClosing()) QTimer::singleShot(0, this, &QWidget::close);
}

void THlavni::Tl_NavodClick()
{
    // Beside the program in a build tree, in the shared data folder once installed.
    const QString beside = ProgramDir + QStringLiteral("Velorin.html");
    const QString installed = QDir::cleanPath(ProgramDir + QStringLiteral("../share/velorin/help/Velorin.html"));
    const QString help = QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed;
    if (!QFileInfo::exists(help))
        InfoBoxCaption(TMainWindowTexts::HelpCaption(), TMainWindowTexts::HelpMissing(help));
    else if (!ShellOpen(help, QString()))
        ShowHelpWindow(help);  // no browser takes it
}

void THlavni::ShowHelpWindow(const QString& page)
{
    if (!helpWindow_) helpWindow_ = new THelpWindow(this);
    static_cast<THelpWindow*>(helpWindow_.data())->ShowPage(page);
}

void THlavni::Tl_OProgramuClick() { ShowAbout(QString::fromUtf8(kApplicationTitle), QStringLiteral("2010-12-20")); }

void THlavni::Dir1Click()
{
    const QString f = Dialogs().ChooseFolder(this, TMainWindowTexts::ChooseFolder(),
                                             DialogStart(ui_->Ed_AdresarZdroj->text(), ui_->Ed_AdresarCil->text()));
    if (!f.isEmpty()) ChooseSourceFolder(f);
}

void THlavni::ChooseSourceFolder(const QString& f, const QStringList& selection)
{
    ui_->Ed_AdresarZdroj->setText(f);
    if (ui_->Ed_AdresarCil->text().isEmpty()) ui_->Ed_AdresarCil->setText(f);
    TSettings(settingsPath_).RememberFolder(f, QLatin1String(kHistorySource));
    host_->ClearLog();
    ShowFolder(f, selection);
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
    const QString f = Dialogs().ChooseFolder(this, TMainWindowTexts::ChooseFolder(),
                                             DialogStart(ui_->Ed_AdresarCil->text(), ui_->Ed_AdresarZdroj->text()));
    if (f.isEmpty()) return;
    ChooseDestinationFolder(f);
    TSettings(settingsPath_).RememberFolder(f, QLatin1String(kHistoryDestination));
}

void THlavni::ChooseDestinationFolder(const QString& folder)
{
    ui_->Ed_AdresarCil->setText(folder);
    if (ListsTree()) RelistKeepingSelected();
}

void THlavni::OpenSourcePath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        InfoBox(TMainWindowTexts::PathMissing(path));
        return;
    }
    ChooseSourceFolder(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    if (info.isDir()) return;
    for (int i = 1; i < ui_->FLBox1->count(); ++i) {  // the first one is already shown
        if (ui_->FLBox1->item(i)->text() != info.fileName()) continue;
        {
            const QSignalBlocker block(ui_->FLBox1);
            ui_->FLBox1->setCurrentRow(i);
        }
        FLBox1Click();
        break;
    }
}

void THlavni::OpenSourcePaths(const QStringList& paths, bool selection)
{
    const auto first = std::find_if(paths.begin(), paths.end(), [](const QString& p) { return QFileInfo::exists(p); });
    if (first == paths.end()) return;
    const QFileInfo info(*first);
    if (info.isDir() || (paths.size() == 1 && !selection)) {
        OpenSourcePath(*first);
        return;
    }
    const QString folder = info.absolutePath();
    QStringList names;
    for (const QString& path : paths) {
        const QFileInfo photo(path);
        if (photo.isFile() && SameFile(photo.absolutePath(), folder) && !names.contains(photo.fileName())) names << photo.fileName();
    }
    ChooseSourceFolder(folder, names);
}

void THlavni::OpenCommandLine(const QStringList& arguments)
{
    QStringList paths;
    bool selection = false, options = true;
    for (const QString& argument : arguments) {
        if (options && argument == QLatin1String("--selection")) selection = true;
        else if (options && argument == QLatin1String("--")) options = false;
        else paths << argument;
    }
    if (!paths.isEmpty()) OpenSourcePaths(paths, selection);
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

// With the further option "Včetně podsložek", once a source is chosen (the list the program starts
// with, of the working folder, stays that folder's own) and unless a selection of photos is listed.
bool THlavni::ListsTree() const
{
    return ui_->Extra.recursive && selection_.isEmpty() && !ui_->Ed_AdresarZdroj->text().isEmpty();
}

// The folder's photos, those of its whole tree as paths in it (the target's subtree left out), or
// the photos of the selection that the folder's list holds.
QStringList THlavni::ListedNames() const
{
    if (ListsTree()) return ListSourceTree(listFolder_, QStringLiteral("*.jpg"), ui_->Ed_AdresarCil->text());
    QStringList names = ListSourceFiles(listFolder_);
    if (!selection_.isEmpty()) {
        const QSet<QString> chosen(selection_.begin(), selection_.end());
        names.removeIf([&](const QString& name) { return !chosen.contains(name); });
    }
    return names;
}

void THlavni::RereadList(const QString& select)
{
    const QSignalBlocker block(ui_->FLBox1);
    ui_->FLBox1->clear();
    ui_->FLBox1->addItems(ListedNames());
    if (!select.isEmpty())
        for (int i = 0; i < ui_->FLBox1->count(); ++i)
            if (ui_->FLBox1->item(i)->text() == select) ui_->FLBox1->setCurrentRow(i);
}

void THlavni::ShowFolder(const QString& folder, const QStringList& selection)
{
    listFolder_ = folder;
    selection_ = selection;
    const QString said = selection_.isEmpty() ? QString() : TMainWindowTexts::SelectionListed();
    ui_->La_Vyber->setText(said);
    ui_->Ed_AdresarZdroj->setToolTip(said);
    RereadList();
    PreviewSelectedOrFirst();
}

void THlavni::RelistKeepingSelected()
{
    const QListWidgetItem* item = ui_->FLBox1->currentItem();
    RereadList(item ? item->text() : QString());
    PreviewSelectedOrFirst();
}

void THlavni::PreviewSelectedOrFirst()
{
    if (ui_->FLBox1->count() == 0) {
        ClearPreview();
        return;
    }
    if (ui_->FLBox1->currentRow() < 0) {
        const QSignalBlocker block(ui_->FLBox1);
        ui_->FLBox1->setCurrentRow(0);
    }
    FLBox1Click();
}

void THlavni::ClearPreview()
{
    ui_->ImageView1->Clear();
    ui_->La_Rozmery->clear();
}

QString THlavni::ListFileName() const
{
    const QListWidgetItem* item = ui_->FLBox1->currentItem();
    if (!item || ui_->FLBox1->currentRow() < 0) return {};
    return QDir(listFolder_).filePath(item->text());
}

QRect THlavni::FolderFieldGeometry(bool source) const
{
    return source ? ui_->Ed_AdresarZdroj->geometry() : ui_->Ed_AdresarCil->geometry();
}

void THlavni::FLBox1Click()
{
    TImageIO& io = ui_->ImageView1->IO();
    try {
        io.LoadFile(PathBytes(ListFileName()));
    } catch (const EFileError&) {
        ui_->La_Rozmery->clear();
        ui_->ImageView1->Clear();
        return;
    }
    const TIOParams& p = io.IOParams();
    const QString ratio = FormatAspectRatio(p.ImageWidth, p.ImageHeight);
    ui_->La_Rozmery->setText(TMainWindowTexts::ImageSummary(ui_->FLBox1->currentRow() + 1, ui_->FLBox1->count(),
                                                           p.ImageWidth, p.ImageHeight, ratio, p.HorizontalDpi));
}

void THlavni::LogEvent(const QString& text, LogSeverity severity) { host_->LogEvent(text, severity); }

void THlavni::MenuVypisPopup()
{
    const bool any = ui_->VypisProcesu->topLevelItemCount() > 0;
    ui_->Akce_Tisk->setEnabled(any);
    ui_->Akce_Ulozit->setEnabled(any);
}

void THlavni::MenuObrazekPopup()
{
    const bool selected = ui_->FLBox1->currentRow() >= 0;
    for (QAction* a : {ui_->Akce_Resize, ui_->Akce_UlozitJako, ui_->Akce_ZkopirovatDoSchranky, ui_->Akce_OdstranitSoubor})
        a->setEnabled(selected);
}

void THlavni::Akce_ResizeExecute()
{
    CommitSizes();
    singleImage_->Resize();
}
void THlavni::Akce_UlozitJakoExecute() { singleImage_->SaveAs(); }
void THlavni::Akce_ZkopirovatDoSchrankyExecute() { singleImage_->CopyToClipboard(); }
void THlavni::Akce_OdstranitSouborExecute() { DeleteSelectedImage(); }
void THlavni::DeleteSelectedImage() { singleImage_->Delete(); }
void THlavni::Akce_UlozitExecute() { logCommands_->Save(); }
void THlavni::Akce_TiskExecute() { logCommands_->Print(); }

void THlavni::ImageView1MouseDown()
{
    // The preview holds a thumbnail or a reduced decode; the real pixels need the whole picture.
    QImage pixels;
    const QString path = ListFileName();
    if (!path.isEmpty()) {
        TWorkImage work;
        work.IO().IOParams().SetAutoOrient(true);  // upright, as the preview shows it
        try {
            work.IO().LoadFile(PathBytes(path));
            pixels = TImageView::ToQImage(work.Buffer(), ui_->ImageView1->size());
        } catch (const EFileError&) {
            // Gone meanwhile: what the preview holds is shown as it is.
        }
    }
    if (pixels.isNull()) ui_->ImageView1->SetFit(false);
    else ui_->ImageView1->ShowActualPixels(pixels);
}

void THlavni::ImageView1MouseUp() { ui_->ImageView1->SetFit(true); }

void THlavni::Tl_PredvolbyClick() { presets_->ShowMenu(); }
void THlavni::ApplyPreset(const QString& name) { presets_->Apply(name); }
void THlavni::SavePreset() { presets_->Save(); }
void THlavni::DeletePreset(const QString& name) { presets_->Delete(name); }

}  // namespace velorin
