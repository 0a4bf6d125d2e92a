// A photo archive spread over several velorin-batch processes by GNU parallel, as the README
// shows it: the result must be the one of the same runs made one after another.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <string>

#include "support/FileBytes.h"
#include "support/TestJpeg.h"

namespace {

// The status stays -1 when the program cannot start, runs out of time or crashes, so a check
// against an expected exit code of 0, 1 or 2 fails in those cases too.
struct Result {
    int status = -1;
    QString out, err;
};

// Runs a program to its end without a shell, so spaces in an argument need no quoting. Both output
// channels gather in QProcess while it waits and are decoded as UTF-8 only after the end; an early
// return leaves them empty.
Result Start(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    Result r;
    if (!p.waitForStarted()) return r;
    if (!input.isEmpty()) p.write(input);
    // Gives the child its end of input once the written bytes are out. Without it a run with
    // "--files-from -" would wait for more lines until the time limit.
    p.closeWriteChannel();
    // After five minutes the result keeps status -1, and the destructor of p kills a child still
    // running.
    if (!p.waitForFinished(5 * 60 * 1000)) return r;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    // An exit code means something only after a normal exit; a crash leaves -1.
    if (p.exitStatus() == QProcess::NormalExit) r.status = p.exitCode();
    return r;
}

// Every file of a folder by name with its bytes.
std::map<std::string, QByteArray> Contents(const QString& folder)
{
    // The map is ordered by name, so two folders compare equal exactly when they hold the same
    // names with the same bytes, whatever order the files were written in.
    std::map<std::string, QByteArray> files;
    // Hidden files count as well: a leftover whose name begins with a dot makes the comparison
    // fail. Subfolders are not entered.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files[name.toStdString()] = velorin::test::Bytes(folder + QLatin1Char('/') + name);
    return files;
}

// Each test gets a new object and so a fresh temporary tree with archive/ and out/, removed when
// root_ is destroyed.
class ManyFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        // Three folders of an archive, names distinct across them, photos of different sizes.
        int n = 0;
        // n runs on across the folders while i starts again in each, so no two photos share a
        // size: 2019-0.jpg is 320x240, 2020-1.jpg (n = 4) is 384x272 and 2021-2.jpg (n = 8) is
        // 448x304.
        for (const char* folder : {"2019", "2020", "2021"}) {
            const QString path = root_.filePath(QStringLiteral("archive/") + QLatin1String(folder));
            QDir().mkpath(path);
            folders_ << path;
            for (int i = 0; i < 3; ++i, ++n)
                velorin::test::MakeJpeg(path + QStringLiteral("/%1-%2.jpg").arg(QLatin1String(folder)).arg(i), 320 + 16 * n, 240 + 8 * n);
        }
        QDir().mkpath(Out(QStringLiteral("one-by-one")));
        QDir().mkpath(Out(QStringLiteral("parallel")));
    }
    // Only builds the path; a test that uses a further target makes the folder itself.
    QString Out(const QString& name) const { return root_.filePath(QStringLiteral("out/") + name); }
    // One job per process, so that in the tests with GNU parallel the concurrency comes from the
    // number of processes alone. A test that varies --jobs has to spell out the size options
    // itself.
    static QStringList Options() { return {QStringLiteral("--jobs"), QStringLiteral("1"), QStringLiteral("--width"), QStringLiteral("100"),
                                           QStringLiteral("--height"), QStringLiteral("100")}; }

    QTemporaryDir root_;
    QStringList folders_;
};

}  // namespace

TEST_F(ManyFolders, GnuParallelOverFoldersIntoOneTargetGivesTheFilesOfRunsInTurn)
{
    const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
    if (parallel.isEmpty()) GTEST_SKIP() << "GNU parallel is not installed (scripts/setup installs it)";

    // The reference: one process per folder, each finished before the next starts, all into the
    // same target. A failure ends the test here, as there would be nothing to compare with.
    for (const QString& folder : folders_) {
        const Result r = Start(QStringLiteral(VELORIN_BATCH_EXE), Options() << folder << Out(QStringLiteral("one-by-one")));
        ASSERT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    }
    // parallel velorin-batch --jobs 1 … {} TARGET ::: folders, three processes at once.
    QStringList args{QStringLiteral("--will-cite"), QStringLiteral("--jobs"), QStringLiteral("3"), QStringLiteral("--halt"),
                     QStringLiteral("never"), QStringLiteral(VELORIN_BATCH_EXE)};
    // parallel puts one folder after ":::" in place of {} for each process, so three folders make
    // three processes writing into one target at the same time. With "--halt never" a failing
    // process does not stop the others.
    args << Options() << QStringLiteral("{}") << Out(QStringLiteral("parallel")) << QStringLiteral(":::") << folders_;
    const Result r = Start(parallel, args);
    // parallel returns 0 only when every process it started returned 0.
    EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    for (const QString& folder : folders_)
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            EXPECT_TRUE(r.out.contains(QStringLiteral("Soubor \"%1\" byl úpěšně zpracován").arg(name))) << name.toStdString();

    const auto expected = Contents(Out(QStringLiteral("one-by-one")));
    // Three folders of three photos. Without this check two empty targets would pass as equal.
    EXPECT_EQ(expected.size(), 9u);
    // Compared inside EXPECT_TRUE, so a failure prints the message and not the bytes of the
    // pictures.
    EXPECT_TRUE(Contents(Out(QStringLiteral("parallel"))) == expected) << "the files written differ";
}

TEST_F(ManyFolders, ListedFilesOfOneNameWriteTheFirstAndRefuseTheRest)
{
    // 2019/2019-0.jpg and a different photo of the same name elsewhere in the list.
    const QString other = root_.filePath(QStringLiteral("other"));
    QDir().mkpath(other);
    // 900x300 has other proportions than the 320x240 of the first photo, so an overwritten target
    // would show in its bytes.
    velorin::test::MakeJpeg(other + QStringLiteral("/2019-0.jpg"), 900, 300);
    const QString first = folders_[0] + QStringLiteral("/2019-0.jpg"), second = other + QStringLiteral("/2019-0.jpg");
    // The unrelated photo stands between the two of one name, so the run must handle it as well as
    // refuse the later one.
    const QByteArray list = (first + QLatin1Char('\n') + folders_[1] + QStringLiteral("/2020-1.jpg\n") + second + QLatin1Char('\n')).toUtf8();
    // The two-argument arg() fills both places in one pass: %1 is the refused path, %2 the one
    // listed before it.
    const QString refusal = QStringLiteral("Chyba\tSoubor \"2019-0.jpg\" (%1) má stejný název jako dříve uvedený soubor \"%2\", cílový soubor se nepřepíše")
                                .arg(second, first);

    // The first file alone gives the bytes the target must keep.
    const QString alone = Out(QStringLiteral("alone"));
    QDir().mkpath(alone);
    ASSERT_EQ(Start(QStringLiteral(VELORIN_BATCH_EXE), Options() << QStringLiteral("--files-from") << QStringLiteral("-") << alone,
                    (first + QLatin1Char('\n')).toUtf8())
                  .status,
              0);

    const QString listFile = root_.filePath(QStringLiteral("list.txt"));
    {
        // The block closes the file, which flushes it before a child process reads the list.
        QFile f(listFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(list);
    }
    struct Case {
        const char* name;
        QStringList args;  // before the target
        bool fromStdin;
    } cases[] = {
        {"one job, list on standard input", {QStringLiteral("--jobs"), QStringLiteral("1"), QStringLiteral("--files-from"), QStringLiteral("-")}, true},
        {"two jobs, list file", {QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("--files-from"), listFile}, false},
    };
    // With two jobs the first listed file must still win, whichever photo is finished first. Each
    // case has its own target, so files of one cannot satisfy the other.
    for (const Case& c : cases) {
        const QString out = Out(QString::fromLatin1(c.name));
        QDir().mkpath(out);
        const Result r = Start(QStringLiteral(VELORIN_BATCH_EXE),
                               QStringList{QStringLiteral("--width"), QStringLiteral("100"), QStringLiteral("--height"), QStringLiteral("100")}
                                   << c.args << out,
                               c.fromStdin ? list : QByteArray());
        EXPECT_EQ(r.status, 1) << c.name << r.err.toStdString();  // the refusal is an error
        EXPECT_TRUE(r.out.contains(refusal)) << c.name << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("Soubor \"2020-1.jpg\" byl úpěšně zpracován"))) << c.name;
        EXPECT_EQ(velorin::test::Bytes(out + QStringLiteral("/2019-0.jpg")), velorin::test::Bytes(alone + QStringLiteral("/2019-0.jpg")))
            << c.name << ": the second file of the name overwrote the first";
        // entryList sorts by name, so the expected names stand in that order; a third file would
        // fail the check.
        EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{QStringLiteral("2019-0.jpg"), QStringLiteral("2020-1.jpg")})) << c.name;
    }

    // The test run says the same of the second file.
    const Result t = Start(QStringLiteral(VELORIN_BATCH_EXE), {QStringLiteral("--test"), QStringLiteral("--files-from"), listFile});
    EXPECT_TRUE(t.out.contains(refusal)) << t.out.toStdString();
}

TEST_F(ManyFolders, GnuParallelSplitsAListOverProcessesLikeOneRunOfTheWholeList)
{
    const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
    if (parallel.isEmpty()) GTEST_SKIP() << "GNU parallel is not installed (scripts/setup installs it)";
    QByteArray list;
    // One absolute path per line, each ended by a newline, which is what parallel --pipe splits
    // its input at.
    for (const QString& folder : folders_)
        for (const QString& name : QDir(folder).entryList(QDir::Files)) list += (folder + QLatin1Char('/') + name + QLatin1Char('\n')).toUtf8();

    const Result whole = Start(QStringLiteral(VELORIN_BATCH_EXE), Options() << QStringLiteral("--files-from") << QStringLiteral("-")
                                                                             << Out(QStringLiteral("one-by-one")), list);
    ASSERT_EQ(whole.status, 0) << whole.out.toStdString() << whole.err.toStdString();
    // … | parallel --pipe -N 2 velorin-batch --jobs 1 … --files-from - TARGET
    QStringList args{QStringLiteral("--will-cite"), QStringLiteral("--pipe"), QStringLiteral("-N"), QStringLiteral("2"),
                     QStringLiteral("--jobs"), QStringLiteral("3"), QStringLiteral(VELORIN_BATCH_EXE)};
    // Here "-" is each process's own share of the list: nine lines by two make five processes (2,
    // 2, 2, 2 and 1), at most three at once.
    args << Options() << QStringLiteral("--files-from") << QStringLiteral("-") << Out(QStringLiteral("parallel"));
    const Result r = Start(parallel, args, list);
    EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    const auto expected = Contents(Out(QStringLiteral("one-by-one")));
    EXPECT_EQ(expected.size(), 9u);
    EXPECT_TRUE(Contents(Out(QStringLiteral("parallel"))) == expected) << "the files written differ";
}

TEST_F(ManyFolders, UnreadableOrEmptyListIsNamedAndNothingIsDone)
{
    // An unreadable list ends with status 2, a list of blank lines only with status 1.
    struct Case {
        QString list;
        QByteArray input;
        int status;
        QString message;
    } cases[] = {
        {root_.filePath(QStringLiteral("no-such-list.txt")), {}, 2, QStringLiteral("velorin-batch: seznam souborů %1 nelze přečíst")},
        {QStringLiteral("-"), QByteArray("\n\n"), 1, QStringLiteral("Seznam souborů je prázdný.")},
    };
    for (const Case& c : cases) {
        const Result r = Start(QStringLiteral(VELORIN_BATCH_EXE), Options() << QStringLiteral("--files-from") << c.list
                                                                             << Out(QStringLiteral("parallel")), c.input);
        EXPECT_EQ(r.status, c.status) << c.list.toStdString();
        // Only the first message has a place for the path; arg() on a text without one would print
        // a Qt warning. The start alone is compared, so more may follow.
        EXPECT_TRUE(r.err.startsWith(c.message.contains(QLatin1String("%1")) ? c.message.arg(c.list) : c.message)) << r.err.toStdString();
        // Both cases share this target, and neither may leave a file in it.
        EXPECT_TRUE(QDir(Out(QStringLiteral("parallel"))).isEmpty());
    }
}
