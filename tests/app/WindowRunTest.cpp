#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <thread>

#include "AppTestSupport.h"
#include "app/AppMessages.h"
#include "app/widgets/LogView.h"
#include "app/window/Hlavni.h"
#include "app/window/RunProgress.h"
#include "app/window/RunThread.h"
#include "app/window/WindowHost.h"
#include "support/FileBytes.h"
#include "support/TestJpeg.h"

using namespace velorin;
using velorin::test::Child;
using velorin::test::ScriptedDialogs;
using velorin::test::WaitForRun;

namespace {

// A folder with every kind of file a run meets: photos to scale, one that fits, a damaged one,
// and a photo that is also the target of another once the prefix is put in front of its name.
void MakeFolder(const QString& folder)
{
    QDir().mkpath(folder);
    velorin::test::MakeJpeg(folder + QStringLiteral("/a.jpg"), 2000, 1500);
    velorin::test::MakeJpeg(folder + QStringLiteral("/N_a.jpg"), 1200, 900);
    velorin::test::MakeJpeg(folder + QStringLiteral("/na-vysku.jpg"), 900, 1600, 72, true);
    velorin::test::MakeJpeg(folder + QStringLiteral("/maly.jpg"), 320, 200);
    for (int i = 0; i < 4; ++i) velorin::test::MakeJpeg(folder + QStringLiteral("/foto%1.jpg").arg(i), 1600 + 100 * i, 1200);
    QFile damaged(folder + QStringLiteral("/vadny.jpg"));
    damaged.open(QIODevice::WriteOnly);
    damaged.write("\xFF\xD8\xFF\xE0 not a picture");
}

QMap<QString, QByteArray> Files(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files); it.hasNext();) {
        const QString path = it.next();
        files[QFileInfo(path).fileName()] = velorin::test::Bytes(path);
    }
    return files;
}

struct TRunResult {
    QStringList log;  // severity and text of each line
    QMap<QString, QByteArray> files;
};

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        velorin::test::App();
        SetDialogs(&dialogs);
    }
    void TearDown() override { SetDialogs(nullptr); }

    // A run from the Start (or Test) button into the source folder itself, names prefixed.
    TRunResult Run(const QString& name, int jobs, const char* button = "Tl_Start")
    {
        const QString folder = dir.filePath(name);
        MakeFolder(folder);
        THlavni w(dir.filePath(QStringLiteral("Velorin.ini")));
        w.Jobs = jobs;
        dialogs.folders = {folder};
        Child<QPushButton>(w, "Dir1")->click();
        Child<QRadioButton>(w, "RadioButton2")->setChecked(true);
        Child<QCheckBox>(w, "VolbaRozliseni72")->setChecked(true);
        // N_a.jpg is a.jpg's target: a run asks before it writes over it.
        dialogs.answers = {QMessageBox::Yes};
        Child<QPushButton>(w, button)->click();
        EXPECT_TRUE(WaitForRun(w));
        TRunResult r;
        for (const TLogLine& l : LogLines(Child<QTreeWidget>(w, "VypisProcesu")))
            r.log << QString::number(l.severity) + QLatin1Char(' ') + l.text;
        // The summary's time taken is the one thing two runs may not share.
        if (!r.log.isEmpty()) r.log.last().remove(QRegularExpression(QStringLiteral("; trvalo [0-9:]+$")));
        r.files = Files(folder);
        return r;
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
};

}  // namespace

// The files worked on by several threads give the log and the files of a run of one file at a time.
TEST_F(WindowRun, ThreadedRunLogsAndWritesAsAOneJobRun)
{
    const TRunResult one = Run(QStringLiteral("jeden"), 1);
    const TRunResult threaded = Run(QStringLiteral("vlakna"), 4);
    EXPECT_EQ(threaded.log, one.log);
    EXPECT_EQ(threaded.files.keys(), one.files.keys());
    for (const QString& name : one.files.keys()) EXPECT_TRUE(threaded.files.value(name) == one.files.value(name)) << name.toStdString();
    // What was done, to be sure the comparison covers it.
    const QString log = one.log.join(QLatin1Char('\n'));
    // a.jpg's target is the original N_a.jpg, another photo of the run: refused, never written over.
    EXPECT_TRUE(log.contains(QStringLiteral("2 Soubor \"a.jpg\" by se uložil přes zdrojový soubor \"N_a.jpg\", zdrojový soubor se nepřepíše")));
    EXPECT_TRUE(log.contains(QStringLiteral("0 Soubor \"foto0.jpg\" byl úpěšně zpracován (640x480)")));
    EXPECT_TRUE(log.contains(QStringLiteral("0 Soubor \"maly.jpg\" byl zkopírován bez změny rozměrů")));
    EXPECT_TRUE(log.contains(QStringLiteral("2 ")));  // the damaged file
    EXPECT_TRUE(one.files.contains(QStringLiteral("N_N_a.jpg")));
    ASSERT_GE(one.log.size(), 2);
    EXPECT_EQ(one.log.at(one.log.size() - 2), QStringLiteral("0 Proces zmenšení obrázků ukončen"));
    EXPECT_TRUE(one.log.last().startsWith(
        QStringLiteral("0 Hotovo: 9 z 9 souborů; zmenšeno: 6, zkopírováno: 1, beze změny: 0, s chybou: 2; velikost před: ")))
        << one.log.last().toStdString();
}

// The test run of several threads tells what a test run of one file at a time tells, in its order.
TEST_F(WindowRun, ThreadedTestRunLogsAsAOneJobTestRun)
{
    const TRunResult one = Run(QStringLiteral("jeden"), 1, "Tl_Test");
    const TRunResult threaded = Run(QStringLiteral("vlakna"), 4, "Tl_Test");
    EXPECT_EQ(threaded.log, one.log);
    EXPECT_EQ(threaded.files.keys(), one.files.keys());  // nothing written
    const QString log = one.log.join(QLatin1Char('\n'));
    // As the run will: a.jpg's target is the original N_a.jpg, refused.
    EXPECT_TRUE(log.contains(QStringLiteral("2 Soubor \"a.jpg\" by se uložil přes zdrojový soubor \"N_a.jpg\", zdrojový soubor se nepřepíše")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("0 Soubor \"foto0.jpg\" bude zmenšený, nové rozměry: 640x480 bodů (1,33), 300 DPI")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("2 ")));  // the damaged file
    ASSERT_GE(one.log.size(), 2);
    EXPECT_EQ(one.log.at(one.log.size() - 2), QStringLiteral("0 Proces testování obrázků ukončen"));
    EXPECT_TRUE(one.log.last().startsWith(QStringLiteral("0 Hotovo: 9 z 9 souborů; ke zmenšení: 6, vejde se: 1, s chybou: 2; velikost: ")))
        << one.log.last().toStdString();
}

// The test run too goes on the run's thread and leaves the window free.
TEST_F(WindowRun, TestRunOnItsOwnThread)
{
    const QString folder = dir.filePath(QStringLiteral("test"));
    MakeFolder(folder);
    THlavni w(dir.filePath(QStringLiteral("Velorin.ini")));
    dialogs.folders = {folder};
    Child<QPushButton>(w, "Dir1")->click();
    auto* Tl_Test = Child<QPushButton>(w, "Tl_Test");
    Tl_Test->click();
    EXPECT_TRUE(w.RunGoing());
    ASSERT_TRUE(WaitForRun(w));
    QStringList texts;
    for (const TLogLine& l : LogLines(Child<QTreeWidget>(w, "VypisProcesu"))) texts << l.text;
    EXPECT_EQ(texts.first(), QStringLiteral("Zahájen proces testování obrázků"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Soubor \"a.jpg\" bude zmenšený, nové rozměry: 640x480 bodů (1,33), 300 DPI")));
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.at(texts.size() - 2), QStringLiteral("Proces testování obrázků ukončen"));
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Hotovo: 9 z 9 souborů; ")));
    EXPECT_EQ(Tl_Test->text(), QStringLiteral("Test"));
    EXPECT_FALSE(Tl_Test->isEnabled());
}

// Closing the window while a run goes stops the run; the window closes when it has ended, without
// the closing question.
TEST_F(WindowRun, ClosingStopsTheRunAndClosesAfterIt)
{
    const QString folder = dir.filePath(QStringLiteral("zavrit"));
    MakeFolder(folder);
    const QString out = dir.filePath(QStringLiteral("ven"));
    QDir().mkpath(out);
    THlavni w(dir.filePath(QStringLiteral("Velorin.ini")));
    w.Jobs = 2;
    w.show();
    dialogs.folders = {folder, out};
    Child<QPushButton>(w, "Dir1")->click();
    Child<QPushButton>(w, "Dir2")->click();
    Child<QPushButton>(w, "Tl_Start")->click();
    EXPECT_FALSE(w.close());  // not yet
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(WaitForRun(w));
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.questions.empty());
    QStringList texts;
    for (const TLogLine& l : LogLines(Child<QTreeWidget>(w, "VypisProcesu"))) texts << l.text;
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.at(texts.size() - 2), QStringLiteral("Proces zmenšení obrázků ukončen"));
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Přerušeno: "))) << texts.last().toStdString();
    // It stopped before the last files; those it started are written and logged.
    const QStringList written = QDir(out).entryList(QDir::Files);
    EXPECT_LT(written.size(), 8);
    const QString log = texts.join(QLatin1Char('\n'));
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        if (name == QStringLiteral("vadny.jpg")) continue;  // logged as an error, nothing written
        EXPECT_EQ(log.contains(QLatin1Char('"') + name + QLatin1Char('"')), written.contains(name)) << name.toStdString();
    }
}

// Closing hands the run a flag that interrupts the decoding in hand after a grace; the next run
// starts without it.
TEST_F(WindowRun, ClosingInterruptsADecodeAfterItsGrace)
{
    THlavni w(dir.filePath(QStringLiteral("Velorin.ini")));
    TRunThread run(w.Host());
    const auto waitForEnd = [&run] {
        QElapsedTimer waited;
        waited.start();
        while (run.Running() && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !run.Running();
    };
    std::atomic<bool> interrupted{false};
    run.Start([&](IBatchHost& host) {
        const std::atomic<bool>* flag = host.DecodeInterrupt();
        while (flag && !flag->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        interrupted = flag != nullptr;
    });
    run.InterruptDecoding(std::chrono::milliseconds(0));
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(interrupted);

    std::atomic<bool> interruptedAtStart{true};
    run.Start([&](IBatchHost& host) { interruptedAtStart = host.DecodeInterrupt()->load(); });
    ASSERT_TRUE(waitForEnd());
    EXPECT_FALSE(interruptedAtStart);
}

// What the run reads is answered on its own thread while the window's thread handles no event; a
// change the window makes in an event reaches the run's next read, and so does a press.
TEST_F(WindowRun, ARunReadsWhatTheWindowShowsAtEachRead)
{
    const QString folder = dir.filePath(QStringLiteral("cteni"));
    MakeFolder(folder);
    THlavni w(dir.filePath(QStringLiteral("Velorin.ini")));
    dialogs.folders = {folder};
    Child<QPushButton>(w, "Dir1")->click();
    TRunThread run(w.Host());
    std::atomic<int> step{0};
    struct Read {
        int quality, count;
        QString first, path;
    };
    Read before{}, after{};
    const auto readAll = [](IBatchHost& host) {
        return Read{host.RunOptions().quality, host.FileCount(), host.FileName(0), host.SourcePath(1)};
    };
    const Read shownBefore = readAll(w.Host());
    Read shownAfter{};
    run.Start([&](IBatchHost& host) {
        before = readAll(host);
        ++step;
        while (step.load() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        after = readAll(host);
        ++step;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return step.load() == 1; }, 10000));
    // A change made in an event of the window's thread, as every change of a shown window is.
    QTimer::singleShot(0, &w, [&] {
        Child<QLineEdit>(w, "PoleKvalita")->setText(QStringLiteral("40"));
        w.CommitSizes();
        QFile::remove(folder + QStringLiteral("/a.jpg"));
        w.RereadList();
        shownAfter = readAll(w.Host());
        step = 2;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return step.load() == 3; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run.Running(); }, 10000));
    const auto same = [](const Read& a, const Read& b) {
        return a.quality == b.quality && a.count == b.count && a.first == b.first && a.path == b.path;
    };
    EXPECT_TRUE(same(before, shownBefore));
    EXPECT_TRUE(same(after, shownAfter));
    EXPECT_EQ(after.quality, 40);
    EXPECT_EQ(after.count, before.count - 1);
    EXPECT_NE(after.first, before.first);
    EXPECT_NE(after.path, before.path);
}

// Where a run stands: photos done of all, the time left after the first few, and the summary of
// what became of them, their size before and after (the earliest photo in hand being the one
// that finishes, as the runs log them in the list's order) and the time taken.
TEST(RunProgress, CountsTimeLeftAndSummary)
{
    velorin::test::App();
    QTemporaryDir dir;
    const auto file = [&](const char* name, int bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(bytes, 'x'));
        return path;
    };
    TRunProgress p;
    p.Begin(false, 5);
    EXPECT_TRUE(p.Going());
    EXPECT_EQ(p.ProgressText(), QStringLiteral("0 z 5"));
    p.Started(0, 5, file("a.jpg", 10240));
    p.Started(1, 5, file("b.jpg", 20480));
    p.Started(2, 5, file("c.jpg", 30720));
    EXPECT_EQ(p.NextToFinish(), 0);
    p.Finished(1, 5, foResized, file("a-out.jpg", 5120));
    EXPECT_EQ(p.ProgressText(), QStringLiteral("1 z 5"));
    EXPECT_EQ(p.NextToFinish(), 1);
    p.Finished(2, 5, foFailed, QString());
    p.Finished(3, 5, foUnchanged, QString());
    EXPECT_TRUE(p.ProgressText().startsWith(QStringLiteral("3 z 5, zbývá "))) << p.ProgressText().toStdString();
    const QString d = file("d.jpg", 40960);
    p.Started(3, 5, d);
    p.Finished(4, 5, foCopied, d);
    EXPECT_EQ(p.NextToFinish(), -1);
    EXPECT_EQ(p.End(), QStringLiteral("Přerušeno: 4 z 5 souborů; zmenšeno: 1, zkopírováno: 1, beze změny: 1, s chybou: 1; "
                                      "velikost před: 80 kB, po: 75 kB; trvalo 0:00"));
    EXPECT_FALSE(p.Going());

    // The test run writes nothing: the size of what it looked at.
    p.Begin(true, 1);
    p.Started(0, 1, d);
    p.Finished(1, 1, foCopied, QString());
    EXPECT_EQ(p.End(), QStringLiteral("Hotovo: 1 z 1 souborů; ke zmenšení: 0, vejde se: 1, s chybou: 0; velikost: 40 kB; trvalo 0:00"));

    EXPECT_EQ(TRunTexts::Size(12897485), QStringLiteral("12,3 MB"));
    EXPECT_EQ(TRunTexts::Size(600), QStringLiteral("1 kB"));
    EXPECT_EQ(TRunTexts::Duration(65), QStringLiteral("1:05"));
    EXPECT_EQ(TRunTexts::Duration(3723), QStringLiteral("1:02:03"));
}

// The window's run ends with its summary; the log's menu then opens the folder it wrote to.
TEST_F(WindowRun, SummaryOfARunAndItsDestinationFolderOpened)
{
    const QString folder = dir.filePath(QStringLiteral("zdroj"));
    MakeFolder(folder);
    const QString out = dir.filePath(QStringLiteral("cil"));
    QDir().mkpath(out);
    THlavni w(dir.filePath(QStringLiteral("Velorin.ini")));
    w.Jobs = 3;
    w.MenuVypisPopup();
    EXPECT_FALSE(Child<QAction>(w, "Akce_OtevritCil")->isEnabled());  // no destination yet
    dialogs.folders = {folder, out};
    Child<QPushButton>(w, "Dir1")->click();
    Child<QPushButton>(w, "Dir2")->click();
    Child<QPushButton>(w, "Tl_Start")->click();
    ASSERT_TRUE(WaitForRun(w));
    auto* bar = Child<QProgressBar>(w, "ProgressBar1");
    EXPECT_EQ(bar->format(), QStringLiteral("9 z 9"));
    // A long run's text fits the bar.
    const QString longest = TRunTexts::ProgressTimeLeft(1999, 2000, TRunTexts::Duration(59 * 60 + 59));
    EXPECT_LE(bar->fontMetrics().horizontalAdvance(longest), bar->width() - 8) << longest.toStdString();

    qint64 before = 0, after = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        if (f.fileName() != QStringLiteral("vadny.jpg")) before += f.size();
    for (const QFileInfo& f : QDir(out).entryInfoList(QDir::Files)) after += f.size();
    ASSERT_GT(after, 0);
    QStringList texts;
    for (const TLogLine& l : LogLines(Child<QTreeWidget>(w, "VypisProcesu"))) texts << l.text;
    const QString sizes = QStringLiteral("s chybou: 1; velikost před: %1, po: %2; trvalo ").arg(TRunTexts::Size(before), TRunTexts::Size(after));
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Hotovo: 9 z 9 souborů; zmenšeno: "))) << texts.last().toStdString();
    EXPECT_TRUE(texts.last().contains(sizes)) << texts.last().toStdString() << " / " << sizes.toStdString();
    EXPECT_EQ(texts.filter(QStringLiteral("Hotovo: ")).size(), 1);

    // The question was answered No: the destination stays, and the menu opens it.
    w.MenuVypisPopup();
    auto* open = Child<QAction>(w, "Akce_OtevritCil");
    EXPECT_EQ(open->text(), QStringLiteral("Otevřít cílovou složku"));
    ASSERT_TRUE(open->isEnabled());
    open->trigger();
    ASSERT_EQ(dialogs.opened.size(), 1);
    EXPECT_EQ(QDir(dialogs.opened.first()).canonicalPath(), QDir(out).canonicalPath());
    EXPECT_TRUE(dialogs.messages.empty());

    // Where the desktop has nothing to show a folder with, the command says so instead of doing nothing.
    dialogs.openSucceeds = false;
    open->trigger();
    ASSERT_EQ(dialogs.opened.size(), 2);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.back().text,
              QStringLiteral("Cílovou složku \"%1\" se nepodařilo otevřít.").arg(QDir::toNativeSeparators(dialogs.opened.last())));
}
