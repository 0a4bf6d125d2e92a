#pragma once
// The process log's list view: columns, lines, and reading the lines back.
#include <QList>
#include <QString>

#include "batch/ProcessLog.h"

class QTreeWidget;
class QPrinter;

namespace velorin {

void SetupLogColumns(QTreeWidget* view, const QString& captions, const QString& widths);
void AddLogLine(QTreeWidget* view, const TLogLine& line);
QList<TLogLine> LogLines(QTreeWidget* view);
void PrintLog(QTreeWidget* view, const QString& title, QPrinter& printer);

}  // namespace velorin
