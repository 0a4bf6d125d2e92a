#include "app/window/LogCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QTreeWidget>

#include "app/AppMessages.h"
#include "app/dialogs/Dialogs.h"
#include "app/dialogs/MessageBoxes.h"
#include "app/widgets/LogView.h"
#include "app/window/HlavniUi.h"
#include "batch/log/LogFile.h"
#include "batch/log/ProcessLog.h"

namespace velorin {

TLogCommands::TLogCommands(QWidget& window, THlavniUi& ui) : window_(window), ui_(ui) {}

void TLogCommands::Save()
{
    if (ui_.VypisProcesu->topLevelItemCount() == 0) return;
    const QString caption = ui_.La_VypisProcesu->text();
    QString f = Dialogs().SaveFileName(&window_, QString(), QString(), caption,
                                       caption + QStringLiteral(" (*.log)"), QString(), false);
    if (f.isEmpty()) return;
    const QFileInfo info(f);
    const QString base = info.fileName();
    const int dot = static_cast<int>(base.lastIndexOf(QLatin1Char('.')));
    if (dot < 0) f += QStringLiteral(".log");
    else if (base.mid(dot).toLower() != QLatin1String(".log")) f = info.dir().filePath(base.left(dot) + QStringLiteral(".log"));
    if (QFileInfo::exists(f) &&
        AskBox(QString(), TLogTexts::Overwrite(f), YesNoWarning) != AskYes)
        return;
    SaveLogToFile(LogLines(ui_.VypisProcesu), f, TLogTexts::Title());
    Said(TLogTexts::Saved(f));
}

void TLogCommands::Print()
{
    if (ui_.VypisProcesu->topLevelItemCount() == 0) return;
    QPrinter printer;
    if (!Dialogs().PrintSetup(&window_, printer)) return;
    PrintLog(ui_.VypisProcesu, TLogTexts::Title(), printer);
    Said(printer.outputFormat() == QPrinter::PdfFormat ? TLogTexts::PrintedToFile(printer.outputFileName())
                                                       : TLogTexts::Printed(printer.printerName()));
}

// What was done goes into the log itself, after the lines saved or printed.
void TLogCommands::Said(const QString& text) { AddLogLine(ui_.VypisProcesu, {Info, LogTimeText(), text}); }

}  // namespace velorin
