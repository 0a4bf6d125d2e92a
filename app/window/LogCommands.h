#pragma once
// The log's context menu: the process log saved as a .log file, or printed; a line in the log
// tells where it went.
#include <QString>

class QWidget;

namespace velorin {

struct THlavniUi;

class TLogCommands {
public:
    TLogCommands(QWidget& window, THlavniUi& ui);

    // Under a name the user chooses, its extension made ".log"; an existing file only after a Yes.
    void Save();
    void Print();

private:
    void Said(const QString& text);

    QWidget& window_;
    THlavniUi& ui_;
};

}  // namespace velorin
