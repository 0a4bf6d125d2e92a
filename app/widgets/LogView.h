#pragma once
// The process log's list view: columns, lines, and reading the lines back.
#include <QList>
#include <QString>
#include <QTimer>
#include <QTreeWidget>

#include "batch/log/ProcessLog.h"

class QPrinter;

namespace velorin {

// The log's list. A line clicked or stepped to is brought into view up or down only: the view
// would otherwise slide sideways to the start of a long line's text, hiding its icon and time.
// Lines added to it go into its model at once and are shown together a few times a second: the
// widening of the event column, the scroll to the last line and the painting are done once for
// all the lines added meanwhile, so that a run of many small photos is not held up by its log.
class TLogView : public QTreeWidget {
public:
    // How long a line added waits at most before it is shown.
    static constexpr int kShowEveryMs = 200;

    explicit TLogView(QWidget* parent = nullptr);
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    void Append(QTreeWidgetItem* item);
    // Shows the lines added and not yet shown, now.
    void ShowAppended();
    void ClearLines();  // ClearLogLines

private:
    QTimer show_;
    int measured_ = 0;  // lines whose width the event column has been fitted to
};

void SetupLogColumns(QTreeWidget* view, const QString& captions, const QString& widths);
// Appends a line; the event column widens to show it whole, with the text also as its tooltip
// (in a TLogView within its next showing).
void AddLogLine(QTreeWidget* view, const TLogLine& line);
void ClearLogLines(QTreeWidget* view);  // as one update
// The event column fills the view, or is as wide as the widest line when that is wider.
void FitEventColumn(QTreeWidget* view);
QList<TLogLine> LogLines(QTreeWidget* view);
void PrintLog(QTreeWidget* view, const QString& title, QPrinter& printer);

}  // namespace velorin
