#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <thread>

#include "AppTestSupport.h"
#include "app/widgets/LogView.h"
#include "app/window/Hlavni.h"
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
    EXPECT_EQ(one.log.last(), QStringLiteral("0 Proces zmenšení obrázků ukončen"));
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
    EXPECT_EQ(one.log.last(), QStringLiteral("0 Proces testování obrázků ukončen"));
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
    EXPECT_EQ(texts.last(), QStringLiteral("Proces testování obrázků ukončen"));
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
    EXPECT_EQ(texts.last(), QStringLiteral("Proces zmenšení obrázků ukončen"));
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
