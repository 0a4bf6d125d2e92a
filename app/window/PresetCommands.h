#pragma once
// "Předvolby": the run's options kept under a name in the settings file. The button's menu lists
// the presets (choosing one shows it in the window's controls), saves the current setup under a
// name asked for, and deletes one after a question. velorin-batch --preset reads the same sections.
#include <QString>

namespace velorin {

class THlavni;
class TWindowHost;
struct THlavniUi;

class TPresetCommands {
public:
    TPresetCommands(THlavni& window, THlavniUi& ui, TWindowHost& host);

    void ShowMenu();  // under the button, filled afresh from the file
    void Apply(const QString& name);
    // A name that is taken (in any letter case) is replaced only after the user's Yes.
    void Save();
    void Delete(const QString& name);

private:
    THlavni& window_;
    THlavniUi& ui_;
    TWindowHost& host_;
};

}  // namespace velorin
