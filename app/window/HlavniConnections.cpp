// Which handler each control, action and menu of the main window calls.
#include "app/window/Hlavni.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "app/widgets/ImageView.h"
#include "app/widgets/UpDown.h"
#include "app/window/HlavniUi.h"

namespace velorin {

void THlavni::ConnectHandlers()
{
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->setAcceptDrops(false);
    // The size boxes take digits only, and the preview shows real pixels while pressed (eventFilter).
    for (QLineEdit* e : {ui_->PoleSirka, ui_->PoleVyska, ui_->PoleKvalita}) e->installEventFilter(this);
    ui_->ImageView1->installEventFilter(this);
    // A folder field opens its history with Alt+Down or F4, as a combo box does (eventFilter).
    for (QLineEdit* e : {ui_->Ed_AdresarZdroj, ui_->Ed_AdresarCil}) e->installEventFilter(this);
    // Enter presses the button that has the focus, as Space does.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(true);
    connect(ui_->Ed_AdresarZdroj, &QLineEdit::textChanged, this, &THlavni::Ed_AdresarZdrojChange);
    connect(ui_->Ed_AdresarCil, &QLineEdit::textChanged, this, &THlavni::Ed_AdresarZdrojChange);
    connect(ui_->RadioButton1, &QRadioButton::toggled, this, &THlavni::RadioButton1Click);
    connect(ui_->Tl_Start, &QPushButton::clicked, this, &THlavni::Tl_StartClick);
    connect(ui_->Tl_DalsiVolby, &QPushButton::clicked, this, &THlavni::Tl_DalsiVolbyClick);
    connect(ui_->Tl_Test, &QPushButton::clicked, this, &THlavni::Tl_TestClick);
    connect(ui_->Tl_Predvolby, &QPushButton::clicked, this, &THlavni::Tl_PredvolbyClick);
    connect(ui_->Tl_Konec, &QPushButton::clicked, this, &QWidget::close);
    connect(ui_->Tl_Navod, &QPushButton::clicked, this, &THlavni::Tl_NavodClick);
    connect(ui_->Tl_OProgramu, &QPushButton::clicked, this, &THlavni::Tl_OProgramuClick);
    connect(ui_->Tl_SirkaPlus, &QPushButton::clicked, this, &THlavni::Tl_SirkaPlusClick);
    connect(ui_->Tl_SirkaMinus, &QPushButton::clicked, this, &THlavni::Tl_SirkaMinusClick);
    connect(ui_->Tl_VyskaPlus, &QPushButton::clicked, this, &THlavni::Tl_VyskaPlusClick);
    connect(ui_->Tl_VyskaMinus, &QPushButton::clicked, this, &THlavni::Tl_VyskaMinusClick);
    connect(ui_->Sirka, &TUpDown::Changing, this, [this] {
        ui_->RychlaVolba->setEditText(QString());
        ui_->PoleSirka->setFocus();
    });
    connect(ui_->Vyska, &TUpDown::Changing, this, [this] {
        ui_->RychlaVolba->setEditText(QString());
        ui_->PoleVyska->setFocus();
    });
    // The lengths follow every change of the size, however it is made.
    connect(ui_->Sirka, &TUpDown::PositionChanged, this, [this] { RefreshCentimetres(ui_->La_Sirka_cm, ui_->Sirka); });
    connect(ui_->Vyska, &TUpDown::PositionChanged, this, [this] { RefreshCentimetres(ui_->La_Vyska_cm, ui_->Vyska); });
    connect(ui_->RychlaVolba, qOverload<int>(&QComboBox::activated), this, &THlavni::RychlaVolbaSelect);
    connect(ui_->Dir1, &QPushButton::clicked, this, &THlavni::Dir1Click);
    connect(ui_->Dir2, &QPushButton::clicked, this, &THlavni::Dir2Click);
    connect(ui_->Tl_Oblib1, &QToolButton::clicked, this, &THlavni::Tl_Oblib1Click);
    connect(ui_->Tl_Oblib2, &QToolButton::clicked, this, &THlavni::Tl_Oblib2Click);
    connect(ui_->FLBox1, &QListWidget::itemClicked, this, [this] { FLBox1Click(); });
    connect(ui_->FLBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !ui_->FLBox1->signalsBlocked()) FLBox1Click();
    });
    connect(ui_->VypisProcesu, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        MenuVypisPopup();
        ui_->MenuVypis->popup(ui_->VypisProcesu->viewport()->mapToGlobal(at));
    });
    connect(ui_->ImageView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        MenuObrazekPopup();
        ui_->MenuObrazek->popup(ui_->ImageView1->mapToGlobal(at));
    });
    connect(ui_->Akce_Resize, &QAction::triggered, this, &THlavni::Akce_ResizeExecute);
    connect(ui_->Akce_UlozitJako, &QAction::triggered, this, &THlavni::Akce_UlozitJakoExecute);
    connect(ui_->Akce_ZkopirovatDoSchranky, &QAction::triggered, this, &THlavni::Akce_ZkopirovatDoSchrankyExecute);
    connect(ui_->Akce_OdstranitSoubor, &QAction::triggered, this, &THlavni::Akce_OdstranitSouborExecute);
    connect(ui_->Akce_Tisk, &QAction::triggered, this, &THlavni::Akce_TiskExecute);
    connect(ui_->Akce_Ulozit, &QAction::triggered, this, &THlavni::Akce_UlozitExecute);
    connect(ui_->Akce_OtevritCil, &QAction::triggered, this, &THlavni::Akce_OtevritCilExecute);
    connect(ui_->Akce_ZpracovatVybrane, &QAction::triggered, this, &THlavni::Akce_ZpracovatVybraneExecute);
    connect(ui_->Tl_Porovnat, &QPushButton::clicked, this, &THlavni::Tl_PorovnatClick);
    // An open comparison follows the selected photo and every setting of the run.
    const auto compareAgain = [this] {
        if (compare_ && compare_->isVisible()) compareAgain_->start();
    };
    connect(ui_->FLBox1, &QListWidget::currentRowChanged, this, compareAgain);
    for (TUpDown* spinner : {ui_->Sirka, ui_->Vyska, ui_->Kvalita}) connect(spinner, &TUpDown::PositionChanged, this, compareAgain);
    connect(ui_->MetodaVyhlazovani, qOverload<int>(&QComboBox::currentIndexChanged), this, compareAgain);
    for (QCheckBox* box : {ui_->VolbaOdstranEXIF, ui_->VolbaOdstranIPTC, ui_->VolbaOriznout, ui_->VolbaRozliseni72})
        connect(box, &QCheckBox::toggled, this, compareAgain);

    connect(ui_->FLBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        MenuSeznamPopup();
        ui_->MenuSeznam->popup(ui_->FLBox1->viewport()->mapToGlobal(at));
    });
}

}  // namespace velorin
