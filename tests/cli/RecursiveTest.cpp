// velorin-batch --recursive over a folder tree: the tree kept in the target, the same names in two
// folders kept apart, links to folders not followed, the target inside the source left out.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <map>

#include "LogText.h"
#include "support/FileBytes.h"
#include "support/TestJpeg.h"

using velorin::test::Bytes;
using velorin::test::MakeJpeg;
using velorin::test::WithoutTimes;

namespace {

struct TBatchRun {
    int status = -1;
    QString out, err;
    // The file each log line names, in the log's order (the quoted name of "Soubor "...").
    QStringList Named() const
    {
        QStringList names;
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            const qsizetype open = line.indexOf(QStringLiteral("Soubor \""));
            if (open < 0) continue;
            const qsizetype from = open + 8, close = line.indexOf(QLatin1Char('"'), from);
            names << line.mid(from, close - from);
        }
        return names;
    }
};

TBatchRun Batch(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VELORIN_BATCH_EXE), args);
    TBatchRun r;
    if (!p.waitForStarted() || !p.waitForFinished(5 * 60 * 1000)) return r;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    if (p.exitStatus() == QProcess::NormalExit) r.status = p.exitCode();
    return r;
}

// Every file below a folder by its path there, with its bytes.
std::map<QString, QByteArray> Tree(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = Bytes(path);
    }
    return files;
}

class Recursive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        src_ = root_.filePath(QStringLiteral("src"));
        for (const char* folder : {"src/2019/léto", "src/čaj", "jinde", "t1", "t2"})
            ASSERT_TRUE(QDir().mkpath(root_.filePath(QString::fromUtf8(folder))));
        // The same name in the source folder and in a subfolder; photos that are resized and one that fits.
        MakeJpeg(src_ + QStringLiteral("/a.jpg"), 800, 600);
        MakeJpeg(src_ + QStringLiteral("/2019/a.jpg"), 600, 800);
        MakeJpeg(src_ + QStringLiteral("/2019/male.jpg"), 100, 80);
        MakeJpeg(src_ + QString::fromUtf8("/2019/léto/b.jpg"), 1000, 500);
        MakeJpeg(src_ + QString::fromUtf8("/čaj/c.jpg"), 640, 640);
        MakeJpeg(root_.filePath(QStringLiteral("jinde/e.jpg")), 700, 500);
        ASSERT_TRUE(QFile::link(root_.filePath(QStringLiteral("jinde")), src_ + QStringLiteral("/odkaz")));
        ASSERT_TRUE(QFile::link(root_.filePath(QStringLiteral("jinde/e.jpg")), src_ + QStringLiteral("/e.jpg")));
    }
    QString P(const char* relative) const { return root_.filePath(QString::fromUtf8(relative)); }

    QTemporaryDir root_;
    QString src_;
};

}  // namespace

TEST_F(Recursive, KeepsTheTreeWithThePrefixAndGivesTheSameFilesWithOneOrTwoJobs)
{
    const QStringList common{QStringLiteral("--recursive"), QStringLiteral("--width"), QStringLiteral("320"),
                             QStringLiteral("--height"), QStringLiteral("240"), QStringLiteral("--prefix"), QStringLiteral("s_")};
    const TBatchRun one = Batch(common + QStringList{QStringLiteral("--jobs"), QStringLiteral("1"), src_, P("t1")});
    const TBatchRun two = Batch(common + QStringList{QStringLiteral("--jobs"), QStringLiteral("2"), src_, P("t2")});
    ASSERT_EQ(one.status, 0) << one.out.toStdString() << one.err.toStdString();
    EXPECT_EQ(two.status, 0);
    EXPECT_EQ(WithoutTimes(two.out.toStdString()), WithoutTimes(one.out.toStdString()));
    EXPECT_TRUE(one.out.contains(QStringLiteral("Vybraná volba Včetně podsložek")));
    // Named by their paths in the source, in tree order; the linked folder is not entered.
    EXPECT_EQ(one.Named(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("e.jpg"), QStringLiteral("2019/a.jpg"),
                                        QStringLiteral("2019/male.jpg"), QString::fromUtf8("2019/léto/b.jpg"),
                                        QString::fromUtf8("čaj/c.jpg")}));
    EXPECT_TRUE(one.out.contains(QString::fromUtf8("Info\tSoubor \"2019/léto/b.jpg\" byl úpěšně zpracován (320x160)")));
    const std::map<QString, QByteArray> written = Tree(P("t1"));
    QStringList names;
    for (const auto& [name, bytes] : written) names << name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("2019/léto/s_b.jpg"), QStringLiteral("2019/s_a.jpg"), QStringLiteral("2019/s_male.jpg"),
                                  QStringLiteral("s_a.jpg"), QStringLiteral("s_e.jpg"), QString::fromUtf8("čaj/s_c.jpg")}));
    EXPECT_EQ(Tree(P("t2")), written);
    EXPECT_EQ(written.at(QStringLiteral("2019/s_male.jpg")), Bytes(src_ + QStringLiteral("/2019/male.jpg")));  // copied as it is
    EXPECT_NE(written.at(QStringLiteral("2019/s_a.jpg")), written.at(QStringLiteral("s_a.jpg")));  // the same name kept apart
}

// A run never takes its own output: the target inside the source is left out, whatever path names
// it; the test run reports the same files the run takes.
TEST_F(Recursive, LeavesOutTheTargetInsideTheSourceAndTheTestRunReportsTheSameFiles)
{
    ASSERT_TRUE(QDir().mkpath(src_ + QStringLiteral("/male/2019")));
    MakeJpeg(src_ + QStringLiteral("/male/stary.jpg"), 900, 600);  // an earlier run's output
    MakeJpeg(src_ + QStringLiteral("/male/2019/a.jpg"), 300, 400);
    ASSERT_TRUE(QFile::link(src_ + QStringLiteral("/male"), P("alias")));
    const TBatchRun test = Batch({QStringLiteral("--recursive"), QStringLiteral("--test"), src_, P("alias")});
    const TBatchRun run = Batch({QStringLiteral("--recursive"), src_, P("alias")});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_EQ(test.status, 0);
    const QStringList taken{QStringLiteral("a.jpg"), QStringLiteral("e.jpg"), QStringLiteral("2019/a.jpg"),
                            QStringLiteral("2019/male.jpg"), QString::fromUtf8("2019/léto/b.jpg"), QString::fromUtf8("čaj/c.jpg")};
    EXPECT_EQ(run.Named(), taken);
    EXPECT_EQ(test.Named(), taken);
    EXPECT_TRUE(QFile::exists(src_ + QString::fromUtf8("/male/2019/léto/b.jpg")));
    EXPECT_FALSE(QFile::exists(src_ + QStringLiteral("/male/male/stary.jpg")));
    // A second run over the same tree still takes the same files.
    EXPECT_EQ(Batch({QStringLiteral("--recursive"), src_, P("alias")}).Named(), taken);
}

// A subfolder of the target that cannot be made fails its photos with a line each; the rest is written.
TEST_F(Recursive, PhotosWhoseFolderCannotBeMadeFailAlone)
{
    QFile blocker(P("t1/2019"));  // a file where the folder should go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const TBatchRun run = Batch({QStringLiteral("--recursive"), QStringLiteral("--jobs"), QStringLiteral("2"), src_, P("t1")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.contains(QStringLiteral("Chyba\tChyba při ukládání souboru \"2019/a.jpg\": složku \"2019\" v cíli nelze vytvořit")))
        << run.out.toStdString();
    EXPECT_TRUE(QFile::exists(P("t1/a.jpg")));
    EXPECT_TRUE(QFile::exists(P("t1/čaj/c.jpg")));
}

// --files-from takes its list as it is and writes flat, with or without --recursive.
TEST_F(Recursive, AListStillWritesIntoOneFolder)
{
    QFile list(P("seznam.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QString(src_ + QString::fromUtf8("/2019/léto/b.jpg\n") + src_ + QStringLiteral("/čaj/c.jpg\n")).toUtf8());
    list.close();
    const TBatchRun run = Batch({QStringLiteral("--recursive"), QStringLiteral("--files-from"), P("seznam.txt"), P("t1")});
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_EQ(run.Named(), (QStringList{QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    QStringList names;
    for (const auto& [name, bytes] : Tree(P("t1"))) names << name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
}
