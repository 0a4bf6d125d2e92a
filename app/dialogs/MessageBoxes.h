#pragma once
// Message and question boxes, the about box and the shell's "open".
#include <QString>

namespace velorin {

enum AskKind { YesNoQuestion = 1, YesNoWarning = 2, YesNoCancelQuestion = 3, YesNoCancelWarning = 4 };
enum AskAnswer { AskNone = 0, AskYes = 6, AskNo = 7, AskCancel = 2 };

extern const char* const kApplicationTitle;  // "Velorin"

void InfoBox(const QString& text);
void InfoBoxCaption(const QString& caption, const QString& text);
int AskBox(const QString& caption, const QString& text, int kind);
bool ShellOpen(const QString& document, const QString& parameters);
void ShowAbout(const QString& programName, const QString& buildDate);
QString AboutText(const QString& programName, const QString& buildDate);

}  // namespace velorin
