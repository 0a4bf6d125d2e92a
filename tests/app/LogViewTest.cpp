#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "app/LView.h"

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
