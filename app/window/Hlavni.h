#pragma once
// The main window: every control and setting of a run, and the host the batch engine drives.
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

#include "app/window/Anchors.h"
#include "batch/BatchHost.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;

namespace velorin {

class TImageView;
class TRunThread;
class TUpDown;

class THlavni : public QWidget, public IBatchHost {
    Q_OBJECT
public:
    // `settingsPath` empty: Velorin.ini beside the executable (or the user's configuration folder).
    explicit THlavni(const QString& settingsPath = QString(), QWidget* parent = nullptr);

    QString ProgramDir;
    QString HistoryKind;
    bool UseModernFolderDialog = false;
    // Files a resize run works on at once, each on a thread of its own; one per core.
    int Jobs;

    ~THlavni() override;

    const QString& SettingsPath() const { return settingsPath_; }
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
    void Tl_TestClick();
    void Tl_NavodClick();
    void Tl_OProgramuClick();
    void Tl_SirkaPlusClick();
    void Tl_SirkaMinusClick();
    void Tl_VyskaPlusClick();
    void Tl_VyskaMinusClick();
    void RychlaVolbaSelect(int index);
    void Dir1Click();
    void ChooseSourceFolder(const QString& folder);  // what a chosen or dropped source folder does
    void Dir2Click();
    // A folder, or a photo meaning its folder and selected in the list, taken as "..." takes a
    // folder: what the desktop hands the program when a photo is opened with it.
    void OpenSourcePath(const QString& path);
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

    void LogEvent(const QString& text, LogSeverity severity) override;
    void ShowFolder(const QString& folder);  // points the list at a folder and previews its first file
    void ClearPreview();
    void RereadList(const QString& select = QString());
    void SetLogColumnsFromCaptions();

    // IBatchHost over the controls.
    QString SourceFolder() override;
    void SetSourceFolder(const QString& folder) override;
    QString DestinationFolder() override;
    void SetDestinationFolder(const QString& folder) override;
    int FileCount() override;
    QString FileName(int index) override;
    TRunOptions RunOptions() override;
    void ClearLog() override;
    void InfoBox(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    bool ProgressVisible() override;
    void SetProgressVisible(bool visible) override;
    QString StartCaption() override;
    void SetStartCaption(const QString& caption) override;
    QString TestCaption() override;
    void SetTestCaption(const QString& caption) override;
    void ProcessEvents() override;
    void SetProgressPosition(int percent) override;
    void SetBusyCursor(bool busy) override;
    void DisableStart() override;
    void DisableTest() override;
    void ShowNewSourceFolder() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One function per group of controls, in the order of the layout.
    void BuildListAndPreview();
    void BuildSourceFolderRow();
    void BuildSizeGroup();
    void BuildDestinationFolderRow();
    void BuildNamingGroup();
    void BuildLogAndButtons();
    void BuildActionsAndMenus();
    void OrderTabs();
    void TieToEdges();
    void ConnectHandlers();
    void RefreshCentimetres(QLabel* label, TUpDown* spinner);
    void OpenHistory(const QString& kind);
    void RunEnded();
    void StopForClosing();
    void CentreOnDesktop();

    QListWidget* FLBox1;
    TImageView* ImageView1;
    QLabel* La_Rozmery;
    QFrame* Bevel1;
    QLabel *PopiskaAdresar, *PopiskaCil, *La_VypisProcesu;
    QLineEdit *Ed_AdresarZdroj, *Ed_AdresarCil;
    QToolButton *Tl_Oblib1, *Tl_Oblib2;
    QPushButton *Dir1, *Dir2;
    QGroupBox *GroupBox1, *GroupBox2;
    QLabel *PopiskaSirka, *PopiskaVyska, *PopiskaKvalita, *La_Metoda, *La_RychlaVolba, *La_Sirka_cm, *La_Vyska_cm;
    QLineEdit *PoleSirka, *PoleVyska, *PoleKvalita;
    TUpDown *Sirka, *Vyska, *Kvalita;
    QPushButton *Tl_SirkaPlus, *Tl_SirkaMinus, *Tl_VyskaPlus, *Tl_VyskaMinus;
    QComboBox *MetodaVyhlazovani, *RychlaVolba;
    QCheckBox *VolbaOdstranEXIF, *VolbaOdstranIPTC, *VolbaOriznout, *VolbaRozliseni72;
    QRadioButton *RadioButton1, *RadioButton2;
    QLineEdit* Predpona;
    QTreeWidget* VypisProcesu;
    QPushButton *Tl_Navod, *Tl_OProgramu, *Tl_Test, *Tl_Start, *Tl_Konec;
    QProgressBar* ProgressBar1;
    QAction *Akce_Resize, *Akce_UlozitJako, *Akce_ZkopirovatDoSchranky, *Akce_OdstranitSoubor, *Akce_Tisk, *Akce_Ulozit;
    QMenu *MenuObrazek, *MenuVypis;

    QString settingsPath_;
    QString listFolder_;
    bool closeAfterRun_ = false;
    bool placed_ = false;
    TAnchors anchors_{QSize(742, 601)};
    std::unique_ptr<TRunThread> run_;  // last: a run going ends before any control goes
    int busy_ = 0;
};

}  // namespace velorin
