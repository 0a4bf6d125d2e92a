#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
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
