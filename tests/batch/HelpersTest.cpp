#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "batch/photo/FileCopy.h"
#include "batch/files/FileNameBytes.h"
#include "batch/options/RecentList.h"
#include "batch/log/SystemInfo.h"
#include "batch/log/LogColumns.h"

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
    // A pipe is no file to copy: refused at once, not read for as long as nobody writes to it.
    ASSERT_EQ(mkfifo(dir.filePath(QStringLiteral("pipe.jpg")).toUtf8().constData(), 0644), 0);
    EXPECT_FALSE(CopyFileChecked(dir.filePath(QStringLiteral("pipe.jpg")), dir.filePath(QStringLiteral("y.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("y.jpg"))));
}

TEST(SystemInfo, UserNameAndVersion)
{
    EXPECT_FALSE(CurrentUserName().isEmpty());
    EXPECT_EQ(ProgramVersionText(), QStringLiteral("1.7"));
}

TEST(FileNameBytes, NamesKeepTheirBytesAndShowTheirControlCharactersEscaped)
{
    struct Case {
        QByteArray bytes;  // a name as the system gives it
        QString shown;     // as the log shows it
    } cases[] = {
        {"plain.jpg", QStringLiteral("plain.jpg")},
        {"p\xc5\x99\xc3\xadli\xc5\xa1 \xf0\x9f\x93\xb7.jpg", QStringLiteral("příliš 📷.jpg")},
        {"invalid-\xff\xfe.jpg", QStringLiteral("invalid-\\xff\\xfe.jpg")},
        {"cut-\xc5.jpg", QStringLiteral("cut-\\xc5.jpg")},                         // a sequence cut short
        {"overlong-\xc0\xaf.jpg", QStringLiteral("overlong-\\xc0\\xaf.jpg")},       // "/" written the long way
        {"surrogate-\xed\xb3\xbf.jpg", QStringLiteral("surrogate-\\xed\\xb3\\xbf.jpg")},  // U+DCFF encoded
        {"line\n00:00:00\tChyba\tforged.jpg", QStringLiteral("line\\n00:00:00\\tChyba\\tforged.jpg")},
        {"esc\x1b[31mred\r.jpg", QStringLiteral("esc\\x1b[31mred\\r.jpg")},
        {"c1-\xc2\x85-\xe2\x80\xa8.jpg", QStringLiteral("c1-\\x85-\\u2028.jpg")},  // NEL and the line separator
    };
    for (const Case& c : cases) {
        const QString name = FileNameFromBytes(c.bytes);
        EXPECT_EQ(QByteArray::fromStdString(PathBytes(name)), c.bytes) << c.bytes.toStdString();
        EXPECT_EQ(ShownText(name), c.shown) << c.bytes.toStdString();
        EXPECT_FALSE(ShownText(name).contains(QLatin1Char('\n')));
    }
    // Valid UTF-8 is the text Qt makes of it, so that names typed by the user meet listed ones.
    EXPECT_EQ(FileNameFromBytes("p\xc5\x99\xc3\xadli\xc5\xa1.jpg"), QStringLiteral("příliš.jpg"));
    EXPECT_EQ(PathBytes(QStringLiteral("příliš.jpg")), QStringLiteral("příliš.jpg").toStdString());
    EXPECT_TRUE(IsNamePart(QStringLiteral("N_")));
    EXPECT_FALSE(IsNamePart(QStringLiteral("../x_")));
    EXPECT_FALSE(IsNamePart(QString(QChar(u'\0')) + QStringLiteral("x")));
}
