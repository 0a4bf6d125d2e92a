#include "app/widgets/LogView.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStringList>
#include <QTextOption>
#include <QTreeWidget>

#include <stdexcept>

#include "app/AppMessages.h"
#include "batch/log/LogColumns.h"
#include "batch/log/LogFile.h"
#include "batch/log/SystemInfo.h"

// The icons are compiled into this static library, whose resource initialiser the linker would
// otherwise drop: nothing refers to it by name.
static void InitLogIcons() { Q_INIT_RESOURCE(resources); }

namespace velorin {

namespace {
constexpr int kSeverityRole = Qt::UserRole + 1;
// The width the widest event text needs, kept on the view itself.
constexpr char kWidestEvent[] = "widestEvent";

int ClientWidth(QTreeWidget* view) { return view->width() - 2 * view->frameWidth(); }  // laid out or not

QIcon SeverityIcon(int severity)
{
    static const bool loaded = (InitLogIcons(), true);
    (void)loaded;
    static const QIcon icons[3] = {QIcon(QStringLiteral(":/icons/info.png")), QIcon(QStringLiteral(":/icons/warning.png")),
                                   QIcon(QStringLiteral(":/icons/error.png"))};
    return icons[std::clamp(severity, 0, 2)];
}
}  // namespace

TLogView::TLogView(QWidget* parent) : QTreeWidget(parent)
{
    show_.setSingleShot(true);
    show_.setInterval(kShowEveryMs);
    connect(&show_, &QTimer::timeout, this, &TLogView::ShowAppended);
}

void TLogView::Append(QTreeWidgetItem* item)
{
    if (!show_.isActive()) {
        // Painted again when shown; meanwhile each line only grows the model.
        setUpdatesEnabled(false);
        show_.start();
    }
    addTopLevelItem(item);
}

void TLogView::ShowAppended()
{
    show_.stop();
    const int count = topLevelItemCount();
    if (measured_ < count) {
        // The widest of the new lines by its text, measured as the view lays it out.
        const QFontMetrics metrics(font());
        int widest = measured_, widestText = -1;
        for (int i = measured_; i < count; ++i) {
            const int w = metrics.horizontalAdvance(topLevelItem(i)->text(2));
            if (w > widestText) widestText = w, widest = i;
        }
        const int needed = sizeHintForIndex(model()->index(widest, 2)).width();
        if (needed > property(kWidestEvent).toInt()) {
            setProperty(kWidestEvent, needed);
            FitEventColumn(this);
        }
        measured_ = count;
        scrollToItem(topLevelItem(count - 1), QAbstractItemView::EnsureVisible);
    }
    setUpdatesEnabled(true);
}

void TLogView::ClearLines()
{
    show_.stop();
    clear();
    measured_ = 0;
}

void TLogView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const int sideways = horizontalScrollBar()->value();
    QTreeWidget::scrollTo(index, hint);
    horizontalScrollBar()->setValue(sideways);
}

void SetupLogColumns(QTreeWidget* view, const QString& captions, const QString& widths)
{
    view->setRootIsDecorated(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->header()->setSectionsClickable(false);
    view->header()->setMinimumSectionSize(0);
    view->header()->setStretchLastSection(false);
    view->setUniformRowHeights(true);
    view->setIconSize(QSize(16, 16));
    QStringList names, sizes;
    SplitBars(captions, names);
    view->setColumnCount(static_cast<int>(names.size()));
    view->setHeaderLabels(names);
    SplitBars(widths, sizes);
    int sum = 0;
    for (int i = 0; i + 1 < sizes.size(); ++i) {
        const int w = ParseIntLoose(sizes[i]);
        view->setColumnWidth(i, w);
        sum += w;
    }
    if (!sizes.isEmpty()) view->setColumnWidth(static_cast<int>(sizes.size()) - 1, ClientWidth(view) - sum - 20);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setProperty(kWidestEvent, 0);
}

void FitEventColumn(QTreeWidget* view)
{
    const int last = view->columnCount() - 1;
    if (last < 0) return;
    int sum = 0;
    for (int i = 0; i < last; ++i) sum += view->columnWidth(i);
    view->setColumnWidth(last, std::max(ClientWidth(view) - sum - 20, view->property(kWidestEvent).toInt()));
}

void ClearLogLines(QTreeWidget* view)
{
    view->setUpdatesEnabled(false);
    if (auto* log = dynamic_cast<TLogView*>(view)) log->ClearLines();
    else view->clear();
    view->setProperty(kWidestEvent, 0);
    FitEventColumn(view);
    view->setUpdatesEnabled(true);
}

void AddLogLine(QTreeWidget* view, const TLogLine& line)
{
    auto* item = new QTreeWidgetItem(QStringList{QString(), line.time, line.text});
    item->setIcon(0, SeverityIcon(line.severity));
    item->setData(0, kSeverityRole, static_cast<int>(line.severity));
    item->setToolTip(2, line.text);
    if (auto* log = dynamic_cast<TLogView*>(view)) {
        log->Append(item);
        return;
    }
    view->setUpdatesEnabled(false);
    view->addTopLevelItem(item);
    const int needed = view->sizeHintForIndex(view->model()->index(view->topLevelItemCount() - 1, 2)).width();
    if (needed > view->property(kWidestEvent).toInt()) {
        view->setProperty(kWidestEvent, needed);
        FitEventColumn(view);
    }
    view->scrollToItem(item, QAbstractItemView::EnsureVisible);
    view->setUpdatesEnabled(true);
}

QList<TLogLine> LogLines(QTreeWidget* view)
{
    QList<TLogLine> lines;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = view->topLevelItem(i);
        lines.append({static_cast<LogSeverity>(item->data(0, kSeverityRole).toInt()), item->text(1), item->text(2)});
    }
    return lines;
}

void PrintLog(QTreeWidget* view, const QString& title, QPrinter& printer)
{
    const QStringList lines = BuildLogPrintLines(LogLines(view), title, CurrentUserName(), LogDateTimeText());
    QPainter painter;
    if (!painter.begin(&printer)) throw std::runtime_error(TLogTexts::PrintFailed().toStdString());
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    painter.setFont(font);
    const QFontMetrics metrics(painter.font(), painter.device());
    const QRect page = painter.viewport();
    const int lineHeight = metrics.height();
    const int tab = 8 * metrics.averageCharWidth();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    option.setTabStopDistance(tab);
    int y = 0;
    for (const QString& line : lines) {
        // Long lines wrap at the page width; a line that does not fit on the page starts a new one.
        QRectF needed = painter.boundingRect(QRectF(0, 0, page.width(), 1e6), line.isEmpty() ? QStringLiteral(" ") : line, option);
        const int height = std::max(lineHeight, static_cast<int>(std::ceil(needed.height())));
        if (y > 0 && y + height > page.height()) {
            printer.newPage();
            y = 0;
        }
        painter.drawText(QRectF(0, y, page.width(), height), line, option);
        y += height;
    }
    painter.end();
}

}  // namespace velorin
