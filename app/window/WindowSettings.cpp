// What the main window keeps between sessions: shown as it opens, written as it closes, and the
// further options kept as soon as they are chosen.
#include "app/window/Hlavni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <stdexcept>

#include "app/AppMessages.h"
#include "app/dialogs/Dialogs.h"
#include "app/dialogs/MessageBoxes.h"
#include "app/widgets/UpDown.h"
#include "app/window/HlavniUi.h"
#include "app/window/WindowHost.h"
#include "batch/options/Settings.h"

namespace velorin {

void THlavni::ShowKeptSettings()
{
    const TSettings settings(settingsPath_);
    // What of it was not taken as it stands is warned of, line by line, as velorin-batch does.
    QStringList warnings;
    const TWindowSettings kept = settings.ReadWindow(&warnings);
    ShowRunOptions(kept.options);
    for (const QString& line : warnings) host_->LogEvent(line, Warning);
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
    ShowExtraOptionsInForce();
}

// The button counts the further options that are on, and its tooltip names them.
void THlavni::ShowExtraOptionsInForce()
{
    static const TExtraOptions defaults;
    QStringList inForce;
    for (const TExtraOption& option : ExtraOptionTable()) {
        const QString value = ExtraOptionValue(option, ui_->Extra);
        if (value == ExtraOptionValue(option, defaults)) continue;
        if (option.IsSwitch()) inForce << option.label;
        else if (option.IsChoice()) inForce << TMainWindowTexts::ExtraOptionValue(option.label, option.choiceLabels.value(option.choices.indexOf(value)));
        else inForce << TMainWindowTexts::ExtraOptionValue(option.label, value);
    }
    const int n = static_cast<int>(inForce.size());
    ui_->Tl_DalsiVolby->setText(n == 0 ? TMainWindowTexts::ExtraOptionsButton() : TMainWindowTexts::ExtraOptionsButtonCount(n));
    ui_->Tl_DalsiVolby->setToolTip(TMainWindowTexts::ExtraOptionsInForce(inForce));
    if (compare_ && compare_->isVisible()) compareAgain_->start();  // an open comparison follows them
}

void THlavni::Tl_DalsiVolbyClick()
{
    TExtraOptions chosen = ui_->Extra;
    const TSettings settings(settingsPath_);
    QString language = settings.ReadLanguage();
    if (!Dialogs().ExtraOptions(this, chosen, language)) return;
    const bool tree = ListsTree();
    ui_->Extra = chosen;
    ShowExtraOptionsInForce();
    if (ListsTree() != tree) RelistKeepingSelected();
    // Kept at once: the window may never close as it should.
    try {
        settings.WriteExtraOptions(chosen);
        if (language != settings.ReadLanguage()) settings.WriteLanguage(language);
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

}  // namespace velorin
