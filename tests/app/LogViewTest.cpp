#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "app/widgets/LogView.h"

using namespace velorin;

namespace {

QImage IconImage(const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

QImage PictureFile(const char* name)
{
    return QImage(QStringLiteral(VELORIN_SOURCE_DIR "/app/icons/") + QLatin1String(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

TEST(LogView, EachSeverityShowsItsOwnPicture)
{
    velorin::test::App();
    QTreeWidget view;
    view.resize(420, 160);
    SetupLogColumns(&view, QStringLiteral("|Čas|Událost"), QStringLiteral("24|60|0"));
    struct Case {
        LogSeverity severity;
        const char* file;
    } cases[] = {{Info, "info.png"}, {Warning, "warning.png"}, {Error, "error.png"}};
    for (const Case& c : cases) {
        AddLogLine(&view, {c.severity, QStringLiteral("12:00:00"), QStringLiteral("řádek")});
        const QTreeWidgetItem* item = view.topLevelItem(view.topLevelItemCount() - 1);
        const QImage expected = PictureFile(c.file);
        ASSERT_FALSE(expected.isNull()) << c.file;
        ASSERT_FALSE(item->icon(0).isNull()) << c.file;
        EXPECT_EQ(IconImage(item->icon(0)), expected) << c.file;
    }
}

TEST(LogView, ALongLineIsShownWholeAndAsItsTooltip)
{
    velorin::test::App();
    QTreeWidget view;
    view.resize(420, 160);
    SetupLogColumns(&view, QStringLiteral("|Čas|Událost"), QStringLiteral("24|60|0"));
    const int designed = view.columnWidth(2);
    const QString path = QStringLiteral("/home/uživatel/Obrázky/2024/Dovolená u moře/") + QString(40, QLatin1Char('x'));
    const QString text = QStringLiteral("Soubor \"") + path + QStringLiteral(".jpg\" byl úpěšně zpracován (640x480)");
    AddLogLine(&view, {Info, QStringLiteral("12:00:00"), QStringLiteral("krátký")});
    EXPECT_EQ(view.columnWidth(2), designed);  // short lines keep the designed width
    AddLogLine(&view, {Error, QStringLiteral("12:00:01"), text});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_GT(view.columnWidth(2), view.fontMetrics().horizontalAdvance(text));
    EXPECT_GT(view.columnWidth(2), designed);
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);  // the rest of it is a scroll away
    EXPECT_EQ(view.topLevelItem(1)->toolTip(2), text);
    EXPECT_EQ(LogLines(&view).at(1).text, text);

    // A cleared log starts again from the designed width.
    ClearLogLines(&view);
    EXPECT_EQ(view.topLevelItemCount(), 0);
    EXPECT_EQ(view.columnWidth(2), designed);
}

// The window's log takes each line into its model at once and shows the lines added meanwhile
// together, a few times a second: a line with events handled after it is not a repaint of its own.
TEST(LogView, LinesAreShownTogetherAFewTimesASecond)
{
    velorin::test::App();
    TLogView view;
    view.resize(420, 160);
    SetupLogColumns(&view, QStringLiteral("|Čas|Událost"), QStringLiteral("24|60|0"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    view.viewport()->installEventFilter(&counter);
    const QString wide = QStringLiteral("Soubor \"") + QString(200, QLatin1Char('x')) + QStringLiteral(".jpg\" byl úpěšně zpracován");
    const int designed = view.columnWidth(2);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 2000; ++i) {
        AddLogLine(&view, {Info, QStringLiteral("12:00:00"), i == 1000 ? wide : QStringLiteral("řádek %1").arg(i)});
        QCoreApplication::processEvents();
        EXPECT_EQ(view.topLevelItemCount(), i + 1);
    }
    EXPECT_EQ(LogLines(&view).at(1000).text, wide);  // read back at once, shown or not
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.columnWidth(2) > designed; }, 2000));
    // The last line comes in sight with the showing after it was added, at most a fifth of a second on.
    const auto lastInSight = [&] { return view.viewport()->rect().intersects(view.visualItemRect(view.topLevelItem(1999))); };
    EXPECT_TRUE(QTest::qWaitFor(lastInSight, 2000));
    QTest::qWait(50);
    // Over the whole time the view had lines to show, waits included: a loaded machine stretches both.
    const qint64 spent = clock.elapsed();
    // One showing per fifth of a second, one or two more at its edges.
    EXPECT_LE(counter.paints, spent / TLogView::kShowEveryMs + 3);
    EXPECT_GT(view.columnWidth(2), view.fontMetrics().horizontalAdvance(wide));
}
