#pragma once
// The main window: every control and setting of a run. Its controls are built by HlavniLayout.cpp
// and wired to the handlers below by HlavniConnections.cpp; the batch engine drives them through
// the window's host (WindowHost.h), on a thread of its own (RunThread.h); the preview's and the
// log's context menus are SingleImageCommands.h and LogCommands.h. The folders and the list of
// photos are FileListFill.cpp, the Start and Test buttons RunButtons.cpp, and what the window
// keeps between sessions WindowSettings.cpp.
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

#include "batch/log/ProcessLog.h"
#include "batch/options/RunOptions.h"

class QLabel;
class QTimer;

namespace velorin {

class IBatchHost;
class TLogCommands;
class TPresetCommands;
class TRunThread;
class TSingleImageCommands;
class TUpDown;
class TWindowHost;
struct THlavniUi;

class THlavni : public QWidget {
    Q_OBJECT
public:
    // `settingsPath` empty: Velorin.ini beside the executable (or the user's configuration folder).
    explicit THlavni(const QString& settingsPath = QString(), QWidget* parent = nullptr);
    ~THlavni() override;

    QString ProgramDir;
    QString HistoryKind;
    bool UseModernFolderDialog = false;
    // Files a resize run works on at once, each on a thread of its own; one per core.
    int Jobs;

    const QString& SettingsPath() const { return settingsPath_; }
    // The controls as the batch engine reads and drives them.
    TWindowHost& Host() { return *host_; }
    // A run or test run is going on its own thread (or is starting or ending there).
    bool RunGoing() const;
    QString ListFolder() const { return listFolder_; }
    QString ListFileName() const;  // full path of the selected item, empty when none
    // Where the folder field of the source (or the destination) lies in the window.
    QRect FolderFieldGeometry(bool source) const;

    // Handlers named after their controls.
    void FormCreate();
    void FormClose();
    void Ed_AdresarZdrojChange();
    void RadioButton1Click();
    void Tl_StartClick();
    void Tl_DalsiVolbyClick();  // the further options' dialog; what it is left with is kept in the settings
    void ShowExtraOptionsInForce();
    // "Porovnat": the compare window, shown and given the selected photo; it follows the
    // selection and the settings while it is open.
    void Tl_PorovnatClick();
    QWidget* CompareWindow() const { return compare_; }
    void Tl_TestClick();
    void Tl_NavodClick();  // the help in the browser, or in a window of its own where none opens it
    void Tl_OProgramuClick();
    void Tl_SirkaPlusClick();
    void Tl_SirkaMinusClick();
    void Tl_VyskaPlusClick();
    void Tl_VyskaMinusClick();
    void RychlaVolbaSelect(int index);
    void Dir1Click();
    // What a chosen or dropped source folder does; with `selection`, only those of its photos are listed.
    void ChooseSourceFolder(const QString& folder, const QStringList& selection = {});
    void Dir2Click();
    // The destination chosen ("..." or the history): a tree's listing leaves the target out.
    void ChooseDestinationFolder(const QString& folder);
    // A folder, or a photo meaning its folder and selected in the list, taken as "..." takes a
    // folder: what the desktop hands the program when a photo is opened with it.
    void OpenSourcePath(const QString& path);
    // What the program is started with: a folder is listed whole; photos of one folder are listed
    // alone (the source field shows their folder) when they are several or `selection` is set, a
    // single photo otherwise as OpenSourcePath takes it. The first path that exists decides the
    // folder; photos of other folders are left out.
    void OpenSourcePaths(const QStringList& paths, bool selection = false);
    // The program's arguments: paths for OpenSourcePaths, "--selection" before them for its
    // `selection` (the file managers' actions), "--" ending the options.
    void OpenCommandLine(const QStringList& arguments);
    void Tl_Oblib1Click();
    void Tl_Oblib2Click();
    void FLBox1Click();
    void MenuVypisPopup();
    void MenuObrazekPopup();
    void Akce_ResizeExecute();
    void Akce_UlozitJakoExecute();
    void Akce_ZkopirovatDoSchrankyExecute();
    void Akce_OdstranitSouborExecute();
    void DeleteSelectedImage();
    void Akce_UlozitExecute();
    void Akce_TiskExecute();
    void Akce_OtevritCilExecute();
    // Start over the photos selected in the list alone, in the list's order; the list stays.
    void Akce_ZpracovatVybraneExecute();
    QStringList SelectedNames() const;
    void MenuSeznamPopup();
    // The folder "Otevřít cílovou složku" opens: where the last resize run wrote, else the destination.
    QString DestinationToOpen() const;
    // The left button held on the preview shows the photo's real pixels, decoded in full.
    // The part under the pointer (`at`), following it while the button is held.
    void ImageView1MouseDown(QPoint at = QPoint());
    void ImageView1MouseUp();

    // "Předvolby" (PresetCommands.h).
    void Tl_PredvolbyClick();
    void ApplyPreset(const QString& name);
    void SavePreset();
    void DeletePreset(const QString& name);
    // The controls show `options`: size, quality, method, options, naming and the further options.
    void ShowRunOptions(const TRunOptions& options);
    // The size and quality boxes show what is in force (see TUpDown::Commit).
    void CommitSizes();

    void LogEvent(const QString& text, LogSeverity severity);
    // Points the list at a folder, the whole folder or just `selection` of its photos (names without
    // folder), and previews its first file.
    void ShowFolder(const QString& folder, const QStringList& selection = {});
    void ClearPreview();
    void RereadList(const QString& select = QString());
    // Re-reads the list after a setting that changes it, keeping the selected photo where it stays.
    void RelistKeepingSelected();
    void SetLogColumnsFromCaptions();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectHandlers();
    void RefreshCentimetres(QLabel* label, TUpDown* spinner);
    void OpenHistory(const QString& kind);
    // Starts a run of `click` (the engine's Start or Test), or hands it the press while one goes.
    void PressRunButton(void (*click)(IBatchHost&, int));
    void RunEnded();
    void StopForClosing();
    void CentreOnDesktop();
    // What the last session was left with: the controls, the folders and the window's size.
    void ShowKeptSettings();
    // Asks before a run whose photos would replace photos of its source folder; false: not now.
    bool ConfirmOverwrite();
    void ShowHelpWindow(const QString& page);
    bool ListsTree() const;
    QStringList ListedNames() const;
    void PreviewSelectedOrFirst();

    std::unique_ptr<THlavniUi> ui_;
    QString settingsPath_;
    QString listFolder_;
    QStringList selection_;  // the photos listed alone; empty for the whole folder
    bool placed_ = false;
    QTimer* previewReload_;
    QPointer<QWidget> compare_;  // a TCompareWindow once opened
    QTimer* compareAgain_;  // a setting or the selection changed: compare again shortly
    void CompareSelected();
    std::unique_ptr<TWindowHost> host_;
    std::unique_ptr<TSingleImageCommands> singleImage_;
    std::unique_ptr<TLogCommands> logCommands_;
    std::unique_ptr<TPresetCommands> presets_;
    QPointer<QWidget> helpWindow_;
    std::unique_ptr<TRunThread> run_;  // last: a run going ends before the host or any control goes
};

}  // namespace velorin
