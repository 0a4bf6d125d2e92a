#pragma once
// The main window's controls, each under the name the window's layout gives it. Setup
// (HlavniLayout.cpp) creates them as children of the window, which owns them; this only points
// at them, for the window, its host and its commands alike.
#include <QRect>
#include <QSize>
#include <QString>

#include "app/window/Anchors.h"
#include <QStringList>

#include "batch/options/ExtraOptions.h"

#include <array>
#include <vector>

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
class QWidget;

namespace velorin {

class TImageView;
class TUpDown;

struct THlavniUi {
    // The client size every control's place was laid out for.
    static constexpr QSize kDesignSize{742, 601};
    static constexpr QSize kDesignPreview{240, 160};

    // Creates every control in its place, with its caption, tab order and the edges it follows.
    void Setup(QWidget* window);
    // Places the controls for the window's new client size.
    void Fit(QSize client);

    QListWidget* FLBox1;
    TImageView* ImageView1;
    QLabel* La_Rozmery;
    QFrame* Bevel1;
    QLabel *PopiskaAdresar, *PopiskaCil, *La_VypisProcesu;
    QLabel* La_Vyber;  // over the source folder: empty, or that a selection of its photos is listed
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
    QPushButton* Tl_DalsiVolby;  // opens the further options
    // What the further options' dialog was last left with; a run reads them as it reads the controls.
    TExtraOptions Extra;
    // The folders of the source that could not be read when the list was filled.
    QStringList UnlistedFolders;
    QRadioButton *RadioButton1, *RadioButton2;
    QLineEdit* Predpona;
    QTreeWidget* VypisProcesu;
    QPushButton *Tl_Navod, *Tl_OProgramu, *Tl_Test, *Tl_Start, *Tl_Konec;
    QPushButton* Tl_Porovnat;  // beside Test: the selected photo beside what a run would make of it
    QPushButton* Tl_Predvolby;  // the presets' menu, beside Start
    QProgressBar* ProgressBar1;
    QAction *Akce_Resize, *Akce_UlozitJako, *Akce_ZkopirovatDoSchranky, *Akce_OdstranitSoubor, *Akce_Tisk, *Akce_Ulozit;
    QAction* Akce_OtevritCil;  // the log's menu: the folder the last run wrote to, in the file manager
    QAction* Akce_ZpracovatVybrane;  // the list's menu: Start over the selected photos alone
    QMenu *MenuObrazek, *MenuVypis, *MenuPredvolby;
    QMenu* MenuSeznam;  // the file list's: the preview's commands and "Zpracovat vybrané"

private:
    // One function per group of controls, in the order of the layout.
    void BuildListAndPreview(QWidget* window);
    void BuildSourceFolderRow(QWidget* window);
    void BuildSizeGroup(QWidget* window);
    void BuildDestinationFolderRow(QWidget* window);
    void BuildNamingGroup(QWidget* window);
    void BuildLogAndButtons(QWidget* window);
    void BuildActionsAndMenus(QWidget* window);
    void OrderTabs();
    void TieToEdges();

    TAnchors anchors_{kDesignSize};
    std::array<QRect, 4> leftColumn_;  // the file list, the preview, its label and the line under them, as laid out
    std::vector<QWidget*> rightColumn_;
};

// What a centimetre label shows for a length in pixels, at 72 DPI.
QString CentimetreText(int pixels);

}  // namespace velorin
