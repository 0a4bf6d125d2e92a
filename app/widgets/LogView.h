#pragma once
// The process log's list view: columns, lines, and reading the lines back.
#include <QList>
#include <QString>
#include <QTreeWidget>

#include "batch/log/ProcessLog.h"

class QPrinter;

namespace velorin {

// The log's list. A line clicked or stepped to is brought into view up or down only: the view
// would otherwise slide sideways to the start of a long line's text, hiding its icon and time.
class TLogView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
};

void SetupLogColumns(QTreeWidget* view, const QString& captions, const QString& widths);
// Appends a line; the event column widens to show it whole, with the text also as its tooltip.
void AddLogLine(QTreeWidget* view, const TLogLine& line);
void ClearLogLines(QTreeWidget* view);  // as one update
// The event column fills the view, or is as wide as the widest line when that is wider.
void FitEventColumn(QTreeWidget* view);
QList<TLogLine> LogLines(QTreeWidget* view);
void PrintLog(QTreeWidget* view, const QString& title, QPrinter& printer);

}  // namespace velorin
