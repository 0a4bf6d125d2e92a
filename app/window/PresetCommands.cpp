#include "app/window/PresetCommands.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "app/AppMessages.h"
#include "app/dialogs/Dialogs.h"
#include "app/dialogs/MessageBoxes.h"
#include "app/window/Hlavni.h"
#include "app/window/HlavniUi.h"
#include "app/window/WindowHost.h"
#include "batch/options/Settings.h"

namespace velorin {

namespace {
// An action's text shows "&" as itself, not as a shortcut's mark.
QString MenuText(const QString& name) { return QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")); }
}  // namespace

TPresetCommands::TPresetCommands(THlavni& window, THlavniUi& ui, TWindowHost& host) : window_(window), ui_(ui), host_(host) {}

void TPresetCommands::ShowMenu()
{
    QMenu* menu = ui_.MenuPredvolby;
    qDeleteAll(menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));  // the last deleting submenu
    menu->clear();
    const auto entry = [this](QMenu* into, const QString& text, const QString& name, auto handler) {
        QAction* a = into->addAction(text);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, &window_, handler);
    };
    const QStringList names = TSettings(window_.SettingsPath()).PresetNames();
    for (const QString& name : names) entry(menu, MenuText(name), QStringLiteral("Predvolba_") + name, [this, name] { Apply(name); });
    if (names.isEmpty()) menu->addAction(TPresetTexts::NoPresets())->setEnabled(false);
    menu->addSeparator();
    entry(menu, TPresetTexts::SaveAction(), QStringLiteral("Akce_UlozitPredvolbu"), [this] { Save(); });
    QMenu* remove = menu->addMenu(TPresetTexts::DeleteMenu());
    remove->setObjectName(QStringLiteral("MenuOdstranitPredvolbu"));
    remove->setEnabled(!names.isEmpty());
    for (const QString& name : names) entry(remove, MenuText(name), QStringLiteral("Odstranit_") + name, [this, name] { Delete(name); });
    menu->popup(ui_.Tl_Predvolby->mapToGlobal(QPoint(0, ui_.Tl_Predvolby->height())));
}

void TPresetCommands::Apply(const QString& name)
{
    QStringList warnings;  // what was brought into range or left at its default, as velorin-batch --preset warns
    const std::optional<TRunOptions> preset = TSettings(window_.SettingsPath()).ReadPreset(name, &warnings);
    if (!preset) {
        InfoBox(TPresetTexts::Missing(name));
        return;
    }
    window_.ShowRunOptions(*preset);
    host_.LogEvent(TPresetTexts::Applied(name), Info);
    for (const QString& line : warnings) host_.LogEvent(line, Warning);
}

void TPresetCommands::Save()
{
    window_.CommitSizes();
    const TSettings settings(window_.SettingsPath());
    const QStringList names = settings.PresetNames();
    const QString name = Dialogs().PresetName(&window_, names).trimmed();
    if (name.isEmpty()) return;
    if (!TSettings::IsPresetName(name)) {
        InfoBox(TPresetTexts::BadName(name));
        return;
    }
    const auto same = std::find_if(names.begin(), names.end(), [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
    if (same != names.end() && AskBox(QString(), TPresetTexts::Replace(*same), YesNoQuestion) != AskYes) return;
    try {
        settings.WritePreset(name, host_.RunOptions());
    } catch (const std::runtime_error&) {
        InfoBox(TMainWindowTexts::SettingsNotSaved(settings.WritePath()));
        return;
    }
    host_.LogEvent(TPresetTexts::Saved(name), Info);
}

void TPresetCommands::Delete(const QString& name)
{
    if (AskBox(QString(), TPresetTexts::DeleteQuestion(name), YesNoWarning) != AskYes) return;
    const TSettings settings(window_.SettingsPath());
    try {
        settings.DeletePreset(name);
    } catch (const std::runtime_error&) {
        InfoBox(TMainWindowTexts::SettingsNotSaved(settings.WritePath()));
        return;
    }
    host_.LogEvent(TPresetTexts::Deleted(name), Info);
}

}  // namespace velorin
