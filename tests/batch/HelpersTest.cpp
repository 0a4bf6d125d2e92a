#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "batch/FileCopy.h"
#include "batch/RecentList.h"
#include "batch/SystemInfo.h"
#include "batch/LogColumns.h"

using namespace velorin;

TEST(RecentList, PushRecentKeepsTwentyMostRecentFirst)
{
    QStringList full;
    for (int i = 1; i <= 20; ++i) full << QStringLiteral("d%1").arg(i);
    QStringList l = full;
    PushRecent(l, QStringLiteral("new"), 20);
    ASSERT_EQ(l.size(), 20);
    EXPECT_EQ(l.first(), QStringLiteral("new"));
    EXPECT_EQ(l.last(), QStringLiteral("d19"));

    QStringList m{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("/Foto/C"), QStringLiteral("d")};
    PushRecent(m, QStringLiteral("/foto/c"), 20);
    EXPECT_EQ(m, (QStringList{QStringLiteral("/foto/c"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
}

TEST(TextHelpers, ParseIntLooseSplitBarsAndRepeatChar)
{
    struct Case { const char* text; int value; } cases[] = {
        {"24", 24}, {"x12y", 12}, {"", 0}, {"--", 0}, {"0", 0}, {"1-2", 0}, {"-7px", -7}, {"99999999999", 0}};
    for (auto c : cases) EXPECT_EQ(ParseIntLoose(QString::fromUtf8(c.text)), c.value) << c.text;
    QStringList parts;
    SplitBars(QStringLiteral("|Čas|Událost"), parts);
    EXPECT_EQ(parts, (QStringList{QString(), QStringLiteral("Čas"), QStringLiteral("Událost")}));
    SplitBars(QString(), parts);
    EXPECT_EQ(parts, QStringList{QString()});
    EXPECT_EQ(RepeatChar(QLatin1Char('='), 3), QStringLiteral("==="));
    EXPECT_EQ(RepeatChar(QLatin1Char('='), -1), QString());
}

TEST(FileCopy, CopyFileCheckedNeverCopiesOntoItself)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("Photo.jpg"));
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("content");
    f.close();
    // The same file under other names; a name differing in letter case is another file.
    ASSERT_TRUE(QFile::link(a, dir.filePath(QStringLiteral("link.jpg"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_FALSE(CopyFileChecked(a, dir.filePath(QStringLiteral("link.jpg"))));
    EXPECT_FALSE(CopyFileChecked(a, dir.filePath(QStringLiteral("sub/../Photo.jpg"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("link.jpg"))).isSymLink());
    EXPECT_TRUE(CopyFileChecked(a, dir.filePath(QStringLiteral("PHOTO.JPG"))));
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("PHOTO.JPG"))).size(), 7);
    EXPECT_FALSE(CopyFileChecked(dir.filePath(QStringLiteral("missing.jpg")), dir.filePath(QStringLiteral("x.jpg"))));
    ASSERT_TRUE(CopyFileChecked(a, dir.filePath(QStringLiteral("copy.jpg"))));
    QFile c(dir.filePath(QStringLiteral("copy.jpg")));
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_EQ(c.readAll(), QByteArray("content"));
    EXPECT_FALSE(CopyFileChecked(a, dir.filePath(QStringLiteral("no/such/folder/x.jpg"))));
}

TEST(SystemInfo, UserNameAndVersion)
{
    EXPECT_FALSE(CurrentUserName().isEmpty());
    EXPECT_EQ(ProgramVersionText(), QStringLiteral("1.7"));
}
