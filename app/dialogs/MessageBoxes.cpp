#include "app/dialogs/MessageBoxes.h"

#include <QApplication>

#include "app/AppMessages.h"
#include "app/dialogs/Dialogs.h"
#include "batch/log/SystemInfo.h"

namespace velorin {

const char* const kApplicationTitle = "Velorin";

namespace {
QString Caption(const QString& caption) { return caption.isEmpty() ? QString::fromUtf8(kApplicationTitle) : caption; }
QWidget* Owner() { return QApplication::activeWindow(); }
}  // namespace

void InfoBox(const QString& text) { InfoBoxCaption(QString(), text); }

void InfoBoxCaption(const QString& caption, const QString& text)
{
    Dialogs().Message(Owner(), QMessageBox::Information, Caption(caption), text);
}

int AskBox(const QString& caption, const QString& text, int kind)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    QMessageBox::Icon icon = QMessageBox::Question;
    switch (kind) {
    case YesNoQuestion: break;
    case YesNoWarning: icon = QMessageBox::Warning; break;
    case YesNoCancelQuestion: buttons |= QMessageBox::Cancel; break;
    case YesNoCancelWarning: buttons |= QMessageBox::Cancel; icon = QMessageBox::Warning; break;
    default: return AskNone;
    }
    switch (Dialogs().Question(Owner(), icon, Caption(caption), text, buttons)) {
    case QMessageBox::Yes: return AskYes;
    case QMessageBox::Cancel: return AskCancel;
    default: return AskNo;
    }
}

bool ShellOpen(const QString& document, const QString&) { return Dialogs().OpenDocument(document); }

QString AboutText(const QString& programName, const QString& buildDate)
{
    return TProgramTexts::About(programName, ProgramVersionText(), buildDate, CurrentUserName());
}

void ShowAbout(const QString& programName, const QString& buildDate)
{
    InfoBoxCaption(TProgramTexts::AboutCaption(), AboutText(programName, buildDate));
}

}  // namespace velorin
