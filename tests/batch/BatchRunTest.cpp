/*
 * Runs the batch resize and its dry test run on JPEGs made in temporary folders, then checks the
 * log lines, message boxes and files that come out. Whole-run tests fill the source folder, call
 * ListFiles so that the run sees the files, set options on the host, press Start or Test and read
 * the log back. Other tests hand a single TFileJob to ProcessBatchFile or TestBatchFile, and the
 * JobOrder tests check scheduling with no files at all. The expected texts are the Czech messages
 * themselves, so rewording a message breaks tests here.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "FakeHost.h"
#include "FolderRunTest.h"
#include "batch/photo/PhotoRun.h"
#include "batch/photo/TestFile.h"
#include "batch/run/BatchRun.h"
#include "batch/run/JobOrder.h"
#include "batch/photo/MemoryBudget.h"
#include "batch/photo/SizeRules.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/ImageIO.h"
#include "imaging/ImageBuffer.h"
#include "support/FileBytes.h"
#include "support/TestJpeg.h"

using namespace velorin;
using velorin::test::Bytes;
using velorin::test::FakeHost;
using velorin::test::MakeJpeg;

namespace {

// Adds a job builder to the shared folder fixture, for tests that process one file without a run
// around it. S() gives a name's path in the source folder and D() its path in the destination
// folder.
class BatchRunFixture : public velorin::test::FolderRunTest {
protected:
    // One file's job from the source folder to the destination folder.
    TFileJob Job(const QString& name) const
    {
        // Options, filter, budget, probe and interrupt flag keep their defaults, so a test sets
        // just the fields it is about.
        TFileJob job;
        job.name = name;
        job.sourcePath = PathBytes(S(name));
        job.targetPath = PathBytes(D(name));
        return job;
    }
};

}  // namespace

// Each step repairs the previous problem and brings in the next, so a press meets one reason to
// refuse. The boxes pile up in infoBoxes, which is why the expected index rises from 0 to 3.
TEST_F(BatchRunFixture, StartChecksTheListAndBothFolders)
{
    // Nothing has been listed yet, so the empty list alone stops this press.
    StartClick(host);
    EXPECT_EQ(host.infoBoxes.value(0), QStringLiteral("Zdrojový adresář neobsahuje žádný soubor."));
    host.files << QStringLiteral("a.jpg");
    host.source.clear();
    StartClick(host);
    EXPECT_EQ(host.infoBoxes.value(1), QStringLiteral("Není zadán zdrojový adresář."));
    host.source = src.path();
    host.destination = dst.filePath(QStringLiteral("missing"));
    StartClick(host);
    EXPECT_EQ(host.infoBoxes.value(2), QStringLiteral("Zadaný cílový adresář neexistuje."));
    // A prefix is part of each name: one holding a "/" would write outside the target folder.
    host.destination = dst.path();
    host.options.usePrefix = true;
    host.options.prefix = QStringLiteral("../x_");
    StartClick(host);
    EXPECT_TRUE(host.infoBoxes.value(3).startsWith(QStringLiteral("Předpona nesmí obsahovat znak „/“"))) << host.infoBoxes.value(3).toStdString();
    // A caption of Stop on the test button stands for a test run in progress. Start must then do
    // nothing at all: the box count stays at 4 and no log line appears.
    host.testCaption = QStringLiteral("Stop");
    StartClick(host);
    EXPECT_EQ(host.infoBoxes.size(), 4);
    EXPECT_TRUE(host.lines.isEmpty());
}

// Contradictory options have to be caught before a run begins, so the log must stay empty
// throughout.
TEST_F(BatchRunFixture, StartAndTestRefuseSizesGivenTwiceAndOutputsOfOneFile)
{
    host.files << QStringLiteral("a.jpg");
    // The long edge and the megapixels both fix the output size, so having the two set is refused.
    // Start and Test share the rule, hence the same text twice in the expected boxes.
    host.options.extra.longEdge = 2048;
    host.options.extra.megapixels = QStringLiteral("2");
    StartClick(host);
    TestClick(host);
    // With megapixels gone the first conflict is solved. The two outputs differ in size only;
    // folder, name template and format are equal, so the second would overwrite the first.
    host.options.extra.megapixels.clear();
    host.options.extra.outputs = {QStringLiteral("long-edge=320"), QStringLiteral("percent=10")};
    StartClick(host);
    // The whole list is compared rather than single entries, so an extra box fails the test as
    // surely as a missing one.
    EXPECT_EQ(host.infoBoxes, (QStringList{QStringLiteral("volby --long-edge a --megapixels nelze použít zároveň"),
                                           QStringLiteral("volby --long-edge a --megapixels nelze použít zároveň"),
                                           QStringLiteral("výstupy 1 a 2 by zapsaly stejné soubory (stejná složka, "
                                                          "šablona jména i formát)")}));
    EXPECT_TRUE(host.lines.isEmpty());
}

// One listed file for each way a file can end: resized, copied, copy failed, decode failed, save
// failed and not found. The names are prefixed a to f, so the listing order, and with it the log
// order, is known in advance.
TEST_F(BatchRunFixture, EveryOutcomeOfTheResizeRunIsLogged)
{
    MakeJpeg(S(QStringLiteral("a_big.jpg")), 1000, 750);
    MakeJpeg(S(QStringLiteral("b_fits.jpg")), 640, 480);
    MakeJpeg(S(QStringLiteral("b_tight.jpg")), 64, 48);
    QDir(dst.path()).mkdir(QStringLiteral("b_tight.jpg"));  // the copy cannot take its place
    // Fitting 10000x1 into a width of 640 scales by 0.064, and a height of 0.064 is cut to 0. This
    // is the source of the odd 640x0 in the expected log.
    MakeJpeg(S(QStringLiteral("c_line.jpg")), 10000, 1);
    // A JPEG cut after 300 bytes: the file is found, but decoding it fails. It is cut from
    // a_big.jpg, which therefore has to be written first.
    QFile cut(S(QStringLiteral("d_cut.jpg")));
    cut.open(QIODevice::WriteOnly);
    cut.write(Bytes(S(QStringLiteral("a_big.jpg"))).left(300));
    cut.close();
    MakeJpeg(S(QStringLiteral("e_blocked.jpg")), 800, 800);
    QDir(dst.path()).mkdir(QStringLiteral("e_blocked.jpg"));  // a folder where the result should go
    host.ListFiles();
    // Appended after ListFiles because neither file is on disk, so a listing would not find them.
    // Both end with the same line, whether the name looks like a picture or not.
    host.files << QStringLiteral("f_gone.jpg") << QStringLiteral("notes.txt");
    host.options.stripExif = true;
    host.options.dpi72 = true;
    StartClick(host);

    // The opening line and four option lines take indexes 0 to 4, the eight files take 5 to 12 in
    // list order, and the closing line is 13.
    const QStringList expected = {
        QStringLiteral("Zahájen proces zmenšení obrázků"),
        QStringLiteral("Vybraná volba Odstranit EXIF data"),
        QStringLiteral("Metoda vyhlazování (resamplink) - Lanczos3"),
        QStringLiteral("Komprese souboru JPG - 75"),
        QStringLiteral("Vybraná volba nastavení rozlišení na 72 DPI"),
        QStringLiteral("Soubor \"a_big.jpg\" byl úpěšně zpracován (640x480)"),
        QStringLiteral("Soubor \"b_fits.jpg\" byl zkopírován bez změny rozměrů"),
        QStringLiteral("Soubor \"b_tight.jpg\" se nepodařilo zkopírovat"),
        QStringLiteral("Soubor \"c_line.jpg\" byl úpěšně zpracován (640x0)"),
        QStringLiteral("Chyba při zpracování souboru \"d_cut.jpg\""),
        QStringLiteral("Chyba při ukládání souboru \"e_blocked.jpg\""),
        QStringLiteral("Soubor \"f_gone.jpg\" nebyl nalezen nebo je nevhodného formátu"),
        QStringLiteral("Soubor \"notes.txt\" nebyl nalezen nebo je nevhodného formátu"),
        QStringLiteral("Proces zmenšení obrázků ukončen"),
    };
    EXPECT_EQ(host.Texts(), expected);
    // Index 7 is the failed copy of b_tight.jpg and index 10 the failed save of e_blocked.jpg.
    // Adding a header line to the log would shift both.
    EXPECT_EQ(host.lines[7].severity, Error);
    EXPECT_EQ(host.lines[10].severity, Error);
    // A file that already fits is copied byte for byte, even though EXIF removal and 72 DPI are
    // switched on.
    EXPECT_EQ(Bytes(D(QStringLiteral("b_fits.jpg"))), Bytes(S(QStringLiteral("b_fits.jpg"))));
    // A file that cannot be decoded must not leave an output behind.
    EXPECT_FALSE(QFileInfo::exists(D(QStringLiteral("d_cut.jpg"))));
    TImageIO check;
    check.LoadFile(D(QStringLiteral("a_big.jpg")).toStdString());
    EXPECT_EQ(check.IOParams().ImageWidth, 640);
    EXPECT_EQ(check.IOParams().HorizontalDpi, 72);
    check.LoadFile(D(QStringLiteral("c_line.jpg")).toStdString());
    // The log speaks of 640x0, but the file written still has its width of 10000. The test holds
    // both facts, so a change to the handling of a zero side shows up here.
    EXPECT_EQ(check.IOParams().ImageWidth, 10000);
    // An assertion that ends the test, because the next line indexes the list.
    ASSERT_EQ(host.questions.size(), 1);
    // The count covers all listed files, failed and missing ones included: six made on disk plus
    // the two appended names give 8.
    EXPECT_EQ(host.questions[0], QStringLiteral("Proces zmenšení obrázků ukončen. Celkem bylo otestováno 8 souborů.\r\n"
                                                "Chcete adresář s těmito zpracovanými soubory napojit na seznam k prohlížení?"));
    EXPECT_TRUE(host.startDisabled);
    EXPECT_EQ(host.startCaption, QStringLiteral("Start"));
    EXPECT_FALSE(host.progress);
    // The run leaves the source path with a trailing slash, which code joining folder and name
    // afterwards can meet.
    EXPECT_TRUE(host.source.endsWith(QLatin1Char('/')));
}

// Two runs on one host: first into a separate folder with the default prefix, then into the source
// folder itself without one.
TEST_F(BatchRunFixture, PrefixCropAndTheSameFolder)
{
    // 1000x750 has the same 4:3 shape as the 640x480 target, so cropping and plain resizing end at
    // the same size.
    MakeJpeg(S(QStringLiteral("p.jpg")), 4000 / 4, 3000 / 4);
    MakeJpeg(S(QStringLiteral("small.jpg")), 100, 100);
    host.ListFiles();
    // The prefix text is left at its default, which the file names below show to be N_. Copied
    // files get it just as resized ones do.
    host.options.usePrefix = true;
    host.options.crop = true;
    StartClick(host);
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Vybraná volba oříznutí obrazu")));
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Soubor \"p.jpg\" byl úpěšně zpracován (640x480)")));
    EXPECT_TRUE(QFileInfo::exists(D(QStringLiteral("N_p.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(D(QStringLiteral("N_small.jpg"))));

    // usePrefix stays on, but an empty prefix makes each target name equal to its source name.
    // Together with the same folder, source and target become one file.
    host.options.prefix.clear();
    host.destination = src.path();
    // Answers yes to the closing question. This is what makes the host reread the list, take over
    // the folder as the source and empty the destination, as checked at the end.
    host.answer = true;
    // Taken before the second run, since that run is the one that could damage the original.
    const QByteArray before = Bytes(S(QStringLiteral("small.jpg")));
    StartClick(host);
    EXPECT_TRUE(host.Texts().contains(
        QStringLiteral("Soubor \"small.jpg\", zůstává bez změny rozměrů (zdroj i cíl jsou totožné)")));
    EXPECT_EQ(Bytes(S(QStringLiteral("small.jpg"))), before);
    TImageIO check;
    check.LoadFile(S(QStringLiteral("p.jpg")).toStdString());  // overwritten in place
    EXPECT_EQ(check.IOParams().ImageWidth, 640);
    EXPECT_TRUE(host.listReread);
    EXPECT_TRUE(host.destination.isEmpty());
    EXPECT_EQ(host.source, src.path() + QLatin1Char('/'));
}

TEST_F(BatchRunFixture, SourceAndTargetAreTheSameFileOnlyByIdentity)
{
    // Folder names differing in letter case are two folders; a link to the source folder, or a
    // path through "..", is the source folder itself.
    MakeJpeg(S(QStringLiteral("small.jpg")), 100, 100);
    // Listed once for all cases: only the names are needed, and small.jpg exists in both source
    // folders used below.
    host.ListFiles();
    const QString same = QStringLiteral("Soubor \"small.jpg\", zůstává bez změny rozměrů (zdroj i cíl jsou totožné)");
    const QString copied = QStringLiteral("Soubor \"small.jpg\" byl zkopírován bez změny rozměrů");
    QDir root(dst.path());
    // Both calls succeed only where the file system tells letter case apart; elsewhere the second
    // folder would already exist and the test stops here.
    ASSERT_TRUE(root.mkdir(QStringLiteral("foto")) && root.mkdir(QStringLiteral("FOTO")));
    MakeJpeg(D(QStringLiteral("foto/small.jpg")), 100, 100);
    ASSERT_TRUE(QFile::link(src.path(), D(QStringLiteral("link"))));
    // Each case gives the folders and the line expected for small.jpg. The last one goes through
    // foto, back up and into link, so it ends in the source folder although the path text differs.
    struct Case { QString source, destination, line; } cases[] = {
        {D(QStringLiteral("foto")), D(QStringLiteral("FOTO")), copied},
        {src.path(), D(QStringLiteral("link")), same},
        {src.path(), D(QStringLiteral("foto/../link/")), same},
    };
    for (const Case& c : cases) {
        host.source = c.source;
        host.destination = c.destination;
        StartClick(host);
        EXPECT_TRUE(host.Texts().contains(c.line)) << host.Texts().join(QLatin1Char('\n')).toStdString();
        // Holds for both outcomes: the copy has arrived, or the file that is its own target is
        // still in place.
        EXPECT_TRUE(QFileInfo(QDir(c.destination).filePath(QStringLiteral("small.jpg"))).isFile());
    }
    EXPECT_TRUE(QFileInfo(D(QStringLiteral("foto/small.jpg"))).isFile());
}

// Pressing the button again while a run is going asks it to stop. The file in hand is finished and
// logged, and no later one begins.
TEST_F(BatchRunFixture, StopPressDuringAFileEndsTheRunAfterIt)
{
    for (const char* n : {"1.jpg", "2.jpg", "3.jpg", "4.jpg"}) MakeJpeg(S(QString::fromLatin1(n)), 700, 500);
    host.ListFiles();
    // The host calls onLog for each line as it is logged, so a test can act in the middle of a run
    // at a known point.
    host.onLog = [&](const QString& text) {
        if (text.contains(QStringLiteral("\"2.jpg\""))) RunBatchResize(host);  // the second press
    };
    StartClick(host);
    const QStringList t = host.Texts();
    const int line = static_cast<int>(t.indexOf(QStringLiteral("Přerušen proces zmenšení obrázků")));
    // indexOf gives -1 for a missing line, and the check below looks one entry back, so the index
    // has to be above 0.
    ASSERT_GT(line, 0);
    EXPECT_TRUE(t[line - 1].contains(QStringLiteral("\"2.jpg\"")));
    EXPECT_EQ(host.lines[line].severity, Warning);
    EXPECT_FALSE(t.join(QLatin1Char('\n')).contains(QStringLiteral("3.jpg")));
    // The count in the question covers the files dealt with before the stop, not the four that
    // were listed.
    EXPECT_TRUE(host.questions[0].contains(QStringLiteral("otestováno 2 souborů")));
}

// Options are read anew for each file, not frozen when the run starts. Code that caches them for
// the whole run would break this.
TEST_F(BatchRunFixture, ControlsChangedDuringARunActOnTheFilesThatFollow)
{
    for (const char* n : {"1.jpg", "2.jpg", "3.jpg"}) MakeJpeg(S(QString::fromLatin1(n)), 700, 500);
    host.ListFiles();
    host.onLog = [&](const QString& text) {
        if (!text.contains(QStringLiteral("\"1.jpg\""))) return;
        // The line of 1.jpg is logged when that file is done, so the new width and prefix can
        // first reach 2.jpg.
        host.options.targetWidth = 350;
        host.options.usePrefix = true;
    };
    StartClick(host);
    const QStringList t = host.Texts();
    // For 700x500 a width of 640 gives 500 * 640 / 700 = 457.1, cut to 457. After the change, 350
    // is exactly half and gives 250.
    EXPECT_TRUE(t.contains(QStringLiteral("Soubor \"1.jpg\" byl úpěšně zpracován (640x457)")));
    EXPECT_TRUE(t.contains(QStringLiteral("Soubor \"2.jpg\" byl úpěšně zpracován (350x250)")));
    EXPECT_TRUE(t.contains(QStringLiteral("Soubor \"3.jpg\" byl úpěšně zpracován (350x250)")));
    EXPECT_TRUE(QFileInfo::exists(D(QStringLiteral("1.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(D(QStringLiteral("N_2.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(D(QStringLiteral("N_3.jpg"))));
}

// The test run names the size and resolution each file would get, and writes nothing.
TEST_F(BatchRunFixture, TestRunReportsWithoutWriting)
{
    // An 800x600 picture. The three files carry different DPI values, so a resolution taken from
    // the wrong file would show.
    MakeJpeg(S(QStringLiteral("a.jpg")), 4000 / 5, 3000 / 5, 300);
    MakeJpeg(S(QStringLiteral("b.jpg")), 600, 400, 72);
    MakeJpeg(S(QStringLiteral("c.jpg")), 640, 480, 96);
    host.ListFiles();
    host.options.targetWidth = 400;
    host.options.targetHeight = 300;
    // A test run has no output, so it must go ahead without a destination folder.
    host.destination.clear();
    TestClick(host);
    // b.jpg shows the rounding: 600x400 at a width of 400 gives a height of 266.7, printed as 266.
    // The number in brackets is the ratio of the sides, such as 400/300 = 1.33.
    QStringList expected = {
        QStringLiteral("Zahájen proces testování obrázků"),
        QStringLiteral("Soubor \"a.jpg\" bude zmenšený, nové rozměry: 400x300 bodů (1.33), 300 DPI"),
        QStringLiteral("Soubor \"b.jpg\" bude zmenšený, nové rozměry: 400x266 bodů (1.5), 72 DPI"),
        QStringLiteral("Soubor \"c.jpg\" bude zmenšený, nové rozměry: 400x300 bodů (1.33), 96 DPI"),
        QStringLiteral("Proces testování obrázků ukončen"),
    };
    // The decimal separator is the user's; compare with the one this machine uses.
    for (QString& e : expected) e.replace(QStringLiteral("1.33"), QStringLiteral("1") + QLocale().decimalPoint() + QStringLiteral("33"))
                                 .replace(QStringLiteral("(1.5)"), QStringLiteral("(1") + QLocale().decimalPoint() + QStringLiteral("5)"));
    EXPECT_EQ(host.Texts(), expected);
    EXPECT_TRUE(host.testDisabled);
    // Looks at the real folder on disk, since the host's destination was emptied above.
    EXPECT_TRUE(QDir(dst.path()).isEmpty());

    // With a 640x480 target, c.jpg has exactly the size asked for. It counts as too small to crop
    // and gets a warning, while the 800x600 a.jpg is cropped.
    host.options.crop = true;
    host.options.targetWidth = 640;
    host.options.targetHeight = 480;
    TestClick(host);
    // The log holds the latest run only: index 0 is its opening line, so the three files sit at 1
    // to 3.
    EXPECT_EQ(host.lines[3].severity, Warning);
    EXPECT_TRUE(host.lines[3].text.startsWith(QStringLiteral("Soubor \"c.jpg\" má menší rozměry než jsou zadané, 640x480 bodů (")));
    EXPECT_TRUE(host.lines[1].text.startsWith(QStringLiteral("Soubor \"a.jpg\" bude oříznutý, nové rozměry: 640x480 bodů (")));
}

// A name is put into its line in one pass with the numbers: markers in it stay as they are.
TEST_F(BatchRunFixture, NamesHoldingPlaceMarkersAreQuotedAsTheyAre)
{
    // QString::arg called once per value would replace the %1 and %2 inside a name already
    // inserted with the numbers that follow. This name has both markers, in reverse order.
    MakeJpeg(S(QStringLiteral("%2x%1.jpg")), 1000, 750, 96);
    // A marker numbered above the first few, in a name whose file is copied in one run and
    // reported as too small in the other.
    MakeJpeg(S(QStringLiteral("%5.jpg")), 100, 100, 96);
    host.ListFiles();
    StartClick(host);
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Soubor \"%2x%1.jpg\" byl úpěšně zpracován (640x480)"))) << host.Texts().join(u'\n').toStdString();
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Soubor \"%5.jpg\" byl zkopírován bez změny rozměrů")));
    TestClick(host);
    EXPECT_TRUE(host.Texts().value(1).startsWith(QStringLiteral("Soubor \"%2x%1.jpg\" bude zmenšený, nové rozměry: 640x480 bodů (")));
    EXPECT_TRUE(host.Texts().value(1).endsWith(QStringLiteral("), 96 DPI")));
    // A ratio of 100/100 is printed as a bare 1, without decimals, so no decimal separator needs
    // handling here.
    EXPECT_EQ(host.Texts().value(2), QStringLiteral("Soubor \"%5.jpg\" má menší rozměry než jsou zadané, 100x100 bodů (1), 96 DPI"));
}

// Runs one list first with the plain Start and then with three jobs, and expects the same log and
// the same bytes. Jobs may finish in any order, so the log lines must still come out in list
// order.
TEST_F(BatchRunFixture, ParallelRunGivesTheSequentialLinesAndFiles)
{
    // Sizes run from 900x700 to 1085x555, so the files differ in shape and in work. small.jpg is
    // copied and missing.jpg fails, which brings those outcomes into the comparison too.
    for (int i = 0; i < 6; ++i) MakeJpeg(S(QStringLiteral("f%1.jpg").arg(i)), 900 + 37 * i, 700 - 29 * i);
    MakeJpeg(S(QStringLiteral("small.jpg")), 64, 64);
    host.ListFiles();
    host.files << QStringLiteral("missing.jpg");
    // A second folder keeps the first run's results for the comparison below.
    QTemporaryDir dst2;
    StartClick(host);
    const QStringList sequential = host.Texts();
    host.destination = dst2.path();
    RunBatchResizeParallel(host, 3);
    EXPECT_EQ(host.Texts(), sequential);
    for (const QString& n : QDir(dst.path()).entryList(QDir::Files))
        EXPECT_EQ(Bytes(dst.filePath(n)), Bytes(dst2.filePath(n))) << n.toStdString();

    // The same comparison for the test run, whose parallel form has its own entry point.
    TestClick(host);
    const QStringList tested = host.Texts();
    RunBatchTestParallel(host, 3);
    EXPECT_EQ(host.Texts(), tested);
}

// The order hands out file indexes: all but the last tail files in list order, then those last
// ones from largest to smallest. This keeps a big file from being started when everything else is
// done.
TEST(JobOrder, ListOrderThenTheTailLargestFirst)
{
    // In the first case seven files with a tail of 4 give 0, 1, 2 from the head. The tail holds
    // sizes 3, 7, 2, 8 at indexes 3 to 6, so 6, 4, 3, 5 follow. A tail longer than the list, as in
    // the second case, sorts the whole list.
    struct Case { std::vector<int64_t> sizes; int tail; std::vector<int> order; } cases[] = {
        {{5, 1, 9, 3, 7, 2, 8}, 4, {0, 1, 2, 6, 4, 3, 5}},
        {{1, 2, 3}, 4, {2, 1, 0}},
        {{4, 4, 1, 4}, 2, {0, 1, 3, 2}},  // ties keep the list order
        {{3, 1, 2}, 0, {0, 1, 2}},
        {{}, 4, {}}};
    for (const auto& c : cases) {
        TJobOrder order(static_cast<int>(c.sizes.size()), c.tail, [&](int k) { return c.sizes[k]; });
        std::vector<int> got;
        // Next gives -1 once nothing is left, and index 0 is a valid file, so the loop tests for
        // >= 0.
        for (int k; (k = order.Next()) >= 0;) got.push_back(k);
        EXPECT_EQ(got, c.order) << "tail " << c.tail;
        // Asking again after the end must stay harmless, since several jobs may each ask once
        // more.
        EXPECT_EQ(order.Next(), -1);
    }
}

// Files of a parallel run may depend on each other through shared paths. The first part checks how
// the waits are found, the second how the order obeys them.
TEST(JobOrder, FilesWaitForEarlierFilesThatWriteWhatTheyReadOrWrite)
{
    // Each file has the keys it reads and the keys it writes; the result lists, per file, the
    // earlier files it waits for. One shared key is enough if at least one side writes it. Two
    // files that only read s do not wait for each other. In the chain, file 2 waits for 1 alone,
    // as it shares nothing with 0.
    struct Case { const char* what; std::vector<QStringList> reads, writes; std::vector<std::vector<int>> waits; } cases[] = {
        {"independent", {{"a"}, {"b"}}, {{"A"}, {"B"}}, {{}, {}}},
        {"source is an earlier target", {{"a"}, {"N_a"}}, {{"N_a"}, {"N_N_a"}}, {{}, {0}}},
        {"target is an earlier source", {{"ab"}, {"b"}}, {{"aab"}, {"ab"}}, {{}, {0}}},
        {"one target twice", {{"a"}, {"b"}}, {{"t"}, {"t"}}, {{}, {0}}},
        {"one file listed twice, in place", {{"a"}, {"a"}}, {{"a"}, {"a"}}, {{}, {0}}},
        {"a chain", {{"a"}, {"b"}, {"c"}}, {{"b"}, {"c"}, {"d"}}, {{}, {0}, {1}}},
        {"every reader before a writer", {{"s"}, {"s"}, {"t"}}, {{"x"}, {"y"}, {"s"}}, {{}, {}, {0, 1}}},
        {"any shared key counts", {{"p", "inode:1"}, {"q"}}, {{"r"}, {"inode:1"}}, {{}, {0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(FilesToWaitFor(c.reads, c.writes), c.waits) << c.what;

    // File 1 waits for file 0; the next free file goes first meanwhile, and in the tail the
    // largest file among those that may start.
    TJobOrder order(4, 2, [](int k) { return int64_t{10 - k}; }, {{}, {0}, {}, {1}});
    // The sizes are 10, 9, 8 and 7, the tail is files 2 and 3, and file 3 waits for file 1.
    // Finishing is marked by hand, because being handed out is not the same as being finished.
    std::vector<bool> finished(4, false);
    auto next = [&] { return order.Next([&](int j) { return bool(finished[j]); }); };
    EXPECT_EQ(next(), 0);
    // File 1 is next in the list but waits for file 0, so file 2 is taken ahead of it.
    EXPECT_EQ(next(), 2);
    // Here -1 means that nothing may start at the moment: 1 waits for 0, and 3 waits for 1. A job
    // must ask AllTaken before it takes -1 as the end.
    EXPECT_EQ(next(), -1);
    finished[0] = true;
    EXPECT_EQ(next(), 1);
    // File 1 has been handed out but not finished, so file 3 still has to wait.
    EXPECT_EQ(next(), -1);
    EXPECT_FALSE(order.AllTaken());
    finished[1] = true;
    EXPECT_EQ(next(), 3);
    EXPECT_TRUE(order.AllTaken());
}

TEST_F(BatchRunFixture, ParallelRunRefusesATargetThatIsAnotherSourceAsOneJobDoes)
{
    // Source and target are one folder with the prefix N_: a.jpg would become N_a.jpg, the original
    // of another photo of the run, and is refused; N_a.jpg itself goes to N_N_a.jpg.
    MakeJpeg(S(QStringLiteral("a.jpg")), 4000, 3000);
    MakeJpeg(S(QStringLiteral("N_a.jpg")), 3000, 2000);
    // Each run changes the folder it works in, so both start from a fresh copy of the sources.
    // Index 0 is for the run with one job, index 1 for the run with three.
    QTemporaryDir copies[2];
    QStringList logs[2];
    for (int jobs : {1, 3}) {
        QTemporaryDir& folder = copies[jobs > 1];
        for (const QString& n : QDir(src.path()).entryList(QDir::Files)) QFile::copy(S(n), folder.filePath(n));
        // Set again for each pass, because source and destination have to be the same folder and a
        // finished run may change the host's paths.
        host.source = host.destination = folder.path();
        host.ListFiles();
        host.options.usePrefix = true;
        RunBatchResizeParallel(host, jobs);
        logs[jobs > 1] = host.Texts();
    }
    // The refusal must not depend on which file a job happens to reach first.
    EXPECT_EQ(logs[1], logs[0]);
    EXPECT_TRUE(logs[0].contains(QStringLiteral("Soubor \"a.jpg\" by se uložil přes zdrojový soubor \"N_a.jpg\", zdrojový soubor se nepřepíše")));
    EXPECT_TRUE(logs[0].filter(QStringLiteral("Soubor \"N_a.jpg\" byl úpěšně zpracován")).size() == 1) << logs[0].join(QLatin1Char('\n')).toStdString();
    const QStringList names = QDir(copies[0].path()).entryList(QDir::Files);
    EXPECT_EQ(QDir(copies[1].path()).entryList(QDir::Files), names);
    for (const QString& n : names) EXPECT_TRUE(Bytes(copies[0].filePath(n)) == Bytes(copies[1].filePath(n))) << n.toStdString();
    // The photo whose name a.jpg would have taken is still the original, byte for byte.
    EXPECT_TRUE(Bytes(copies[1].filePath(QStringLiteral("N_a.jpg"))) == Bytes(S(QStringLiteral("N_a.jpg"))));
}

// Stopping a parallel run has two sides: no job may take a new file after the stop line, and files
// already being worked on must still be finished, logged and counted.
TEST_F(BatchRunFixture, AfterTheStopLineNoFileStartsAndEveryStartedFileIsLogged)
{
    // Numbers are padded to two digits, f00 to f11, so that name order and list order agree.
    for (int i = 0; i < 12; ++i) MakeJpeg(S(QStringLiteral("f%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), 700, 500);
    host.ListFiles();
    const QString stop = QStringLiteral("Přerušen proces zmenšení obrázků");
    host.onLog = [&](const QString& text) {
        if (!text.startsWith(QStringLiteral("Soubor \"f00.jpg\""))) return;
        RunBatchResize(host);  // the second press
        // A slow window: the jobs meanwhile finish their files and would take new ones.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    // A yes would make the host reread its list, and host.files is still needed below to turn
    // indexes into names.
    host.answer = false;
    RunBatchResizeParallel(host, 3);
    const QStringList t = host.Texts();
    const qsizetype stopAt = t.indexOf(stop), endAt = t.indexOf(QStringLiteral("Proces zmenšení obrázků ukončen"));
    // Both indexes are needed in order: the lines of the files still in work when the stop came
    // must appear before the closing line.
    ASSERT_GT(stopAt, 0);
    ASSERT_GT(endAt, stopAt);
    QStringList started;
    // The host notes for each started file its index and how many lines had been logged by then.
    for (const auto& [index, linesBefore] : host.started) {
        started << host.files[index];
        // stopAt is also the number of lines before the stop line. With the stop line at index 5,
        // a file started in time saw at most 5 lines; one started later would have seen 6 or more.
        EXPECT_LE(linesBefore, stopAt) << "started after the stop line: " << host.files[index].toStdString();
        const qsizetype at = t.indexOf(QStringLiteral("Soubor \"%1\" byl úpěšně zpracován (640x457)").arg(host.files[index]));
        EXPECT_TRUE(at > 0 && at < endAt) << host.files[index].toStdString();
    }
    // Jobs start files in any order, while entryList returns them sorted by name.
    started.sort();
    EXPECT_EQ(QDir(dst.path()).entryList(QDir::Files), started);
    // If all files had been started, the stop would have held nothing back and the checks above
    // would prove little.
    EXPECT_LT(started.size(), host.FileCount());
    // Progress and the closing question must both count the files really handled, not the length
    // of the list.
    EXPECT_EQ(host.lastDone, started.size());
    EXPECT_TRUE(host.questions.last().contains(QStringLiteral("otestováno %1 souborů").arg(started.size())));
}

// Each file found in the destination must have exactly one line in the log, and the question must
// give their number.
TEST_F(BatchRunFixture, StoppedParallelRunLogsEveryFileItWrote)
{
    // Files near the end of the list are taken out of order; whatever a stopped run wrote must
    // still have its line.
    for (int i = 0; i < 8; ++i) MakeJpeg(S(QStringLiteral("f%1.jpg").arg(i)), 700 + 90 * (i % 3), 500 + 60 * i);
    host.ListFiles();
    host.onLog = [&](const QString& text) {
        // Stops the run by clearing the progress flag directly, not by a second press.
        if (text.startsWith(QStringLiteral("Soubor \"f0.jpg\""))) host.progress = false;
    };
    RunBatchResizeParallel(host, 3);
    const QStringList t = host.Texts();
    int written = 0;
    for (const QString& n : QDir(dst.path()).entryList(QDir::Files)) {
        ++written;
        EXPECT_EQ(t.filter(QStringLiteral("\"%1\"").arg(n)).size(), 1) << n.toStdString();
    }
    EXPECT_TRUE(host.questions.last().contains(QStringLiteral("otestováno %1 souborů").arg(written)))
        << host.questions.last().toStdString();
}

// Sends a folder of generated broken files through a whole run. No file may end the run early, and
// each must leave the lines expected of it.
TEST_F(BatchRunFixture, HostileFolderThroughTheWindowsEngine)
{
    const QString make = QStringLiteral(VELORIN_SOURCE_DIR) + QStringLiteral("/scripts/make-hostile-files");
    // The script gets the folder to fill and a sample JPEG. Its normal output is dropped, but
    // errors still reach the console.
    const QString cmd = QStringLiteral("python3 '%1' '%2' '%3' >/dev/null")
                            .arg(make, src.path(), QStringLiteral(VELORIN_TEST_DATA) + QStringLiteral("/iptc-before-exif.jpg"));
    ASSERT_EQ(std::system(cmd.toUtf8().constData()), 0);
    host.ListFiles();
    host.options.targetWidth = host.options.targetHeight = 32;
    StartClick(host);
    const QStringList t = host.Texts();
    // The closing line shows that the run got past every file; the checks below index nothing but
    // rely on a complete log.
    ASSERT_EQ(t.last(), QStringLiteral("Proces zmenšení obrázků ukončen"));
    // The header lines, one line per listed file, the closing line, the warning of a file whose
    // rebuilt EXIF block could not be written, that of the file whose EXIF entries point past its
    // block (left out) and that of the file cut short in its picture data.
    const qsizetype warnings = t.filter(QStringLiteral("upravená data EXIF by přesáhla 64 kB")).size();
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(t.contains(QStringLiteral("Soubor \"exif-offsets-past-end.jpg\": položky EXIF neznámého typu nebo s hodnotou "
                                          "mimo data EXIF nešly přečíst a nebyly zapsány")));
    EXPECT_TRUE(t.contains(QStringLiteral(
        "Soubor \"cut-in-data-iptc-before-exif.jpg\" je poškozený nebo neúplný: chybějící část obrázku je doplněna šedou")));
    // The three header lines are the opening, the filter and the JPG quality, as no further option
    // is set. One line per file, the closing line and the three warnings make up the rest, so an
    // unexpected extra warning fails here.
    EXPECT_EQ(t.size(), 3 + host.FileCount() + 1 + warnings + 1 + 1) << t.join(QLatin1Char('\n')).toStdString();
    // A header declaring a huge picture must end as an ordinary error line for that file.
    EXPECT_TRUE(t.contains(QStringLiteral("Chyba při zpracování souboru \"declares-65500x65500.jpg\"")));
    EXPECT_TRUE(t.contains(QStringLiteral("Soubor \"iptc-before-exif.jpg\" byl úpěšně zpracován (32x24)")));
}

TEST_F(BatchRunFixture, TestRunForeseesWhatTheRunDoesWithEveryFile)
{
    // Broken files of every kind among good ones: for each file the test run must tell what the run
    // then does, its error line included.
    const QString make = QStringLiteral(VELORIN_SOURCE_DIR) + QStringLiteral("/scripts/make-hostile-files");
    const QString cmd = QStringLiteral("python3 '%1' '%2' '%3' >/dev/null")
                            .arg(make, src.path(), QStringLiteral(VELORIN_TEST_DATA) + QStringLiteral("/iptc-before-exif.jpg"));
    ASSERT_EQ(std::system(cmd.toUtf8().constData()), 0);
    MakeJpeg(S(QStringLiteral("big.jpg")), 900, 700);
    MakeJpeg(S(QStringLiteral("fits.jpg")), 60, 40);
    // Cut at three fifths of its length, well past the header, so the size can be read and the
    // damage is met only while decoding. big.jpg has to exist before this.
    QFile cut(S(QStringLiteral("cut-in-scan.jpg")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    const QByteArray whole = Bytes(S(QStringLiteral("big.jpg")));
    cut.write(whole.left(whole.size() * 3 / 5));
    cut.close();
    host.ListFiles();
    // Listed but not on disk, so the test run has to foresee the missing file as well.
    host.files << QStringLiteral("gone.jpg");
    host.options.targetWidth = 64;
    host.options.targetHeight = 48;

    // What each file's line says, in the words of the run.
    auto outcomes = [&](const QStringList& lines) {
        QMap<QString, QString> byFile;
        for (const QString& line : lines) {
            // The name lies between the first and the last quotation mark. Header and closing
            // lines have none and are skipped.
            const qsizetype open = line.indexOf(QLatin1Char('"')), close = line.lastIndexOf(QLatin1Char('"'));
            if (open < 0 || close <= open) continue;
            QString what = line;
            if (line.contains(QStringLiteral(" bude zmenšený")) || line.contains(QStringLiteral(" byl úpěšně zpracován")))
                what = QStringLiteral("zmenšen");
            else if (line.contains(QStringLiteral(" má menší rozměry")) || line.contains(QStringLiteral(" byl zkopírován")))
                what = QStringLiteral("zkopírován");
            // insert replaces an earlier entry, so for a file with several lines the one logged
            // last counts.
            byFile.insert(line.mid(open + 1, close - open - 1), what);
        }
        return byFile;
    };
    // The test run goes first, so its answers cannot draw on anything the real run has written.
    TestClick(host);
    const QMap<QString, QString> foreseen = outcomes(host.Texts());
    StartClick(host);
    const QMap<QString, QString> done = outcomes(host.Texts());
    // Guards against files the test run passed over in silence, which the loop below would report
    // only if the real run logged them.
    EXPECT_EQ(foreseen.size(), host.FileCount());
    for (auto it = done.cbegin(); it != done.cend(); ++it)
        EXPECT_EQ(foreseen.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
    // Fixed expectations for three files, so that two runs agreeing on a wrong answer do not pass.
    EXPECT_EQ(foreseen.value(QStringLiteral("text-named.jpg")).toStdString(), "Chyba při zpracování souboru \"text-named.jpg\"");
    EXPECT_EQ(foreseen.value(QStringLiteral("big.jpg")).toStdString(), "zmenšen");
    EXPECT_EQ(foreseen.value(QStringLiteral("fits.jpg")).toStdString(), "zkopírován");
}

TEST_F(BatchRunFixture, ResamplingWhileLoadingWritesTheBytesOfTheWholePicture)
{
    // The batch step resamples a JPEG as it is decoded; elsewhere the whole picture is loaded
    // first. Both must write the same file, whatever the filter, colour space and metadata.
    MakeJpeg(S(QStringLiteral("made.jpg")), 900, 700);
    const QString data = QStringLiteral(VELORIN_TEST_DATA) + QLatin1Char('/');
    // The cases pair filters with different kinds of JPEG: the made picture, CMYK, YCCK and gray
    // ones, and files with metadata. The filters are spread over the files rather than tried in
    // every combination.
    struct Case { QString path; int tw, th; TResampleFilter f; } cases[] = {
        {S(QStringLiteral("made.jpg")), 640, 480, rfLanczos3},
        {S(QStringLiteral("made.jpg")), 100, 100, rfMitchell},
        {data + QStringLiteral("cmyk-adobe.jpg"), 100, 80, rfLanczos3},
        {data + QStringLiteral("gray-jfif-com.jpg"), 50, 50, rfLanczos3},
        {data + QStringLiteral("ycck-adobe-exif-xmp.jpg"), 64, 64, rfLanczos3},
        {data + QStringLiteral("makernote-canon-mm-badoffsets-com.jpg"), 320, 320, rfLanczos3},
        {S(QStringLiteral("made.jpg")), 640, 480, rfBicubic},
        {data + QStringLiteral("cmyk-adobe.jpg"), 100, 80, rfBilinear},
        {S(QStringLiteral("made.jpg")), 640, 480, rfFastLinear},
        {data + QStringLiteral("gray-jfif-com.jpg"), 50, 50, rfFastLinear}};
    for (const auto& c : cases) {
        TFileJob job;
        job.name = QFileInfo(c.path).fileName();
        job.sourcePath = PathBytes(c.path);
        job.targetPath = PathBytes(D(QStringLiteral("streamed.jpg")));
        job.options.targetWidth = c.tw;
        job.options.targetHeight = c.th;
        job.filter = c.f;
        job.options.quality = 80;
        TWorkImage work;
        QStringList lines;
        ASSERT_EQ(ProcessBatchFile(job, work, [&](const QString& t, LogSeverity) { lines << t; }).outcome, foResized)
            << job.name.toStdString();
        // A single success line: a warning here would mean the file was not read cleanly.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].contains(QStringLiteral("úpěšně"))) << lines[0].toStdString();

        // The same work done by hand in separate steps: load everything, work out the size,
        // resample, save. A step added to the batch path alone would show as a difference in the
        // bytes.
        TWorkImage whole;
        whole.IO().LoadFile(c.path.toStdString());
        ASSERT_FALSE(whole.IO().Aborted());
        const TSize size = FitIntoTarget(whole.Buffer().Width(), whole.Buffer().Height(), c.tw, c.th);
        whole.Proc().Resample(size.w, size.h, c.f);
        // Has to equal the job's quality of 80, or the encoder alone would make the files differ.
        whole.IO().IOParams().JpegQuality = job.options.quality;
        whole.IO().SaveFile(D(QStringLiteral("whole.jpg")).toStdString());
        EXPECT_EQ(Bytes(D(QStringLiteral("streamed.jpg"))), Bytes(D(QStringLiteral("whole.jpg")))) << job.name.toStdString();
    }
}

TEST_F(BatchRunFixture, FileTooLargeForTheMemoryBudgetIsRefusedByBothRuns)
{
    MakeJpeg(S(QStringLiteral("large.jpg")), 3000, 2000);
    MakeJpeg(S(QStringLiteral("small.jpg")), 900, 700);
    host.ListFiles();
    // 40 << 20 is 41,943,040 bytes, which the refusal line reports as 40 MB.
    host.memoryBudget = int64_t(40) << 20;
    // Resampled while decoded, the large photo needs far less than its 24 MB of pixels: it fits.
    StartClick(host);
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Soubor \"large.jpg\" byl úpěšně zpracován (640x426)")))
        << host.Texts().join(QLatin1Char('\n')).toStdString();
    // Removed so that the existence checks further down can show that the refused runs wrote
    // nothing.
    QFile::remove(D(QStringLiteral("large.jpg")));
    // Cropped, it is held whole: more than the budget, refused before anything is read.
    host.options.crop = true;
    // The first pass is the real run and the second the test run; both must refuse with the same
    // wording.
    for (bool test : {false, true}) {
        if (test) TestClick(host);
        else StartClick(host);
        const QStringList t = host.Texts();
        // The files' lines come last but one, in the list's order.
        ASSERT_GE(t.size(), 4);
        // Counted from the end: the closing line is last, small.jpg is before it and large.jpg
        // before that. This does not depend on how many option lines the header has.
        const QString refused = t[t.size() - 3];
        EXPECT_TRUE(refused.startsWith(QStringLiteral("Soubor \"large.jpg\" je příliš velký: potřeboval by ")))
            << t.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(refused.endsWith(QStringLiteral(" MB paměti, běh smí použít 40 MB"))) << refused.toStdString();
        EXPECT_EQ(host.lines[t.size() - 3].severity, Error);
        // The refusal concerns one file only, and the run goes on to the next.
        EXPECT_TRUE(t[t.size() - 2].startsWith(QStringLiteral("Soubor \"small.jpg\""))) << t[t.size() - 2].toStdString();
    }
    EXPECT_FALSE(QFile::exists(D(QStringLiteral("large.jpg"))));
    // A later file of an earlier file's name is refused for its name, whatever its size.
    TMemoryBudget budget(host.memoryBudget);
    // This job would be refused for its size too. Exactly one line, about the name, shows that the
    // name is checked first and ends the matter.
    TFileJob job = Job(QStringLiteral("large.jpg"));
    job.options.crop = true;
    job.budget = &budget;
    job.sameNameAs = S(QStringLiteral("small.jpg"));
    for (bool test : {false, true}) {
        QStringList lines;
        TWorkImage work;
        const auto log = [&](const QString& t, LogSeverity) { lines << t; };
        EXPECT_EQ((test ? TestBatchFile(job, work, log) : ProcessBatchFile(job, work, log)).outcome, foFailed);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].contains(QStringLiteral("má stejný název jako dříve uvedený soubor"))) << lines[0].toStdString();
    }
    EXPECT_FALSE(QFile::exists(D(QStringLiteral("large.jpg"))));
}

// A job can carry a header read earlier. The test gives it a false one, which makes it visible
// whether the file is read again.
TEST_F(BatchRunFixture, TheFilesTurnTakesTheHeaderItsJobHasRead)
{
    // The header is read once per file: what the job holds is what the memory estimate goes by.
    MakeJpeg(S(QStringLiteral("a.jpg")), 900, 700);
    TMemoryBudget budget(int64_t(40) << 20);
    TFileJob job = Job(QStringLiteral("a.jpg"));
    // Cropping holds the whole picture in memory, so the size in the header decides whether the
    // budget is enough.
    job.options.crop = true;
    job.budget = &budget;
    // The header claims 6000x4000, which at 4 bytes a pixel is 96 million bytes and over the
    // budget. The real 900x700 file needs about 2.5 million and would pass, so a refusal can only
    // come from the header held by the job.
    TImageProbe large;
    large.TypeCode = kTypeJpeg;
    large.Width = 6000;
    large.Height = 4000;
    job.probe = large;
    QStringList lines;
    const auto log = [&](const QString& t, LogSeverity) { lines << t; };
    TWorkImage work;
    EXPECT_EQ(ProcessBatchFile(job, work, log).outcome, foFailed);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("je příliš velký"))) << lines[0].toStdString();
    // With no header held, the same job reads the real one, fits the budget and is resized.
    job.probe.reset();
    EXPECT_EQ(ProcessBatchFile(job, work, log).outcome, foResized);
    ASSERT_TRUE(job.probe.has_value());  // read by the turn and kept
    EXPECT_EQ(job.probe->Width, 900);
    EXPECT_EQ(job.probe->Height, 700);
}

// Interruption is reported through the outcome alone. A line in the log would suggest that the
// file had been dealt with.
TEST_F(BatchRunFixture, InterruptedFileGetsNoLineOfItsOwn)
{
    MakeJpeg(S(QStringLiteral("a.jpg")), 900, 700);
    // Set before the work starts, so the first look at the flag must already end it. It is atomic
    // because a run may set it from another thread than the one working on the file.
    std::atomic<bool> interrupt{true};
    TMemoryBudget budget(int64_t(1) << 30);
    TFileJob job = Job(QStringLiteral("a.jpg"));
    job.interrupt = &interrupt;
    // Tried without a budget and with one of 1 GiB, which is ample for 900x700, so memory cannot
    // be the reason for stopping.
    for (TMemoryBudget* b : {static_cast<TMemoryBudget*>(nullptr), &budget}) {
        job.budget = b;
        TWorkImage work;
        QStringList lines;
        const auto log = [&](const QString& t, LogSeverity) { lines << t; };
        EXPECT_EQ(ProcessBatchFile(job, work, log).outcome, foInterrupted);
        EXPECT_EQ(TestBatchFile(job, work, log).outcome, foInterrupted);
        EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_FALSE(QFile::exists(D(QStringLiteral("a.jpg"))));
}

// A test run may decode a JPEG at reduced size to save time. Text, severity and outcome must be
// the same as after a whole decode, for good files and broken ones.
TEST_F(BatchRunFixture, TestRunSaysTheSameReducedAsWhole)
{
    // The reduced decode still reads every coefficient: whatever a whole decode makes of a file,
    // damaged or refused, the reduced one makes of it too.
    const QString scripts = QStringLiteral(VELORIN_SOURCE_DIR) + QStringLiteral("/scripts/");
    // Two scripts fill the same folder, joined by && so that a failure of either one fails the
    // assertion below. Each marker used twice is replaced in both places.
    const QString cmd = QStringLiteral("python3 '%1make-hostile-files' '%2' '%3' >/dev/null && python3 '%1make-bomb-files' '%2' >/dev/null")
                            .arg(scripts, src.path(), QStringLiteral(VELORIN_TEST_DATA) + QStringLiteral("/iptc-before-exif.jpg"));
    ASSERT_EQ(std::system(cmd.toUtf8().constData()), 0);
    QStringList paths;
    for (const QString& n : QDir(src.path()).entryList(QDir::Files)) paths << S(n);
    const QDir fixtures(QStringLiteral(VELORIN_FIXTURES));
    for (const QString& n : fixtures.entryList({QStringLiteral("*.jpg")}, QDir::Files)) paths << fixtures.filePath(n);
    int reported = 0;
    for (const QString& path : paths) {
        // Cropping changes how a file is handled, so both decodes are compared with it off and on.
        for (bool crop : {false, true}) {
            TFileJob job;
            job.name = QFileInfo(path).fileName();
            job.sourcePath = PathBytes(path);
            job.options.crop = crop;
            job.options.targetWidth = 320;
            job.options.targetHeight = 240;
            job.filter = rfLanczos3;
            QStringList whole, reduced;
            // Separate work images, so that nothing left by the first decode can help or harm the
            // second.
            TWorkImage a, b;
            // The severity is appended to the text as a number, so a line with the same words but
            // another severity counts as different.
            const TFileResult r1 = TestBatchFile(job, a, [&](const QString& t, LogSeverity s) { whole << t + QString::number(s); }, tdWhole);
            const TFileResult r2 = TestBatchFile(job, b, [&](const QString& t, LogSeverity s) { reduced << t + QString::number(s); }, tdReduced);
            EXPECT_EQ(reduced, whole) << path.toStdString();
            EXPECT_EQ(r2.outcome, r1.outcome) << path.toStdString();
            reported += whole.size();
        }
    }
    // At one line per call, 40 files with crop off and on give 80 lines. The limit keeps the test
    // from passing on an almost empty list of files.
    EXPECT_GE(reported, 2 * 40);
}

// The fast decode may change pixel values slightly, but not the size or the log. How close the
// picture stays is measured as a signal-to-noise ratio.
TEST_F(BatchRunFixture, FastDecodeGivesTheExactSizeAndAPictureCloseToTheExactOne)
{
    // The camera photos, written at quality 100 so that the encoder's own rounding does not stand
    // in for the difference being measured.
    const QDir fixtures(QStringLiteral(VELORIN_FIXTURES));
    const QStringList photos = fixtures.entryList({QStringLiteral("photo-*.jpg")}, QDir::Files);
    // The photos are optional, so without them the test is skipped instead of failing or passing
    // on nothing.
    if (photos.isEmpty()) GTEST_SKIP() << "fixture collection not present";
    for (const QString& name : photos) {
        const QString path = fixtures.filePath(name);
        for (TResampleFilter filter : {rfLanczos3, rfFastLinear}) {
            // Built anew for each filter, so fastDecode switched on below does not carry over into
            // the next exact run.
            TFileJob job;
            job.name = name;
            job.sourcePath = PathBytes(path);
            job.filter = filter;
            job.options.quality = 100;
            QStringList exactLines, fastLines;
            TWorkImage work;
            job.targetPath = PathBytes(D(QStringLiteral("exact.jpg")));
            ASSERT_EQ(ProcessBatchFile(job, work, [&](const QString& t, LogSeverity) { exactLines << t; }).outcome, foResized);
            job.targetPath = PathBytes(D(QStringLiteral("fast.jpg")));
            // The target path and this switch are the only differences between the two runs.
            job.options.fastDecode = true;
            ASSERT_EQ(ProcessBatchFile(job, work, [&](const QString& t, LogSeverity) { fastLines << t; }).outcome, foResized);
            EXPECT_EQ(fastLines, exactLines) << path.toStdString();
            TImageIO exact, fast;
            exact.LoadFile(D(QStringLiteral("exact.jpg")).toStdString());
            fast.LoadFile(D(QStringLiteral("fast.jpg")).toStdString());
            // The loops below take their limits from the exact picture and use them on the fast
            // one too, so unequal sizes would read outside its rows.
            ASSERT_EQ(fast.Buffer()->Width(), exact.Buffer()->Width());
            ASSERT_EQ(fast.Buffer()->Height(), exact.Buffer()->Height());
            double squares = 0;
            int64_t count = 0;
            // Each row holds three values per pixel, so the inner loop goes over width times 3 and
            // each colour channel counts as a sample of its own.
            for (int32_t y = 0; y < exact.Buffer()->Height(); ++y)
                for (int32_t x = 0; x < exact.Buffer()->Width() * 3; ++x) {
                    const double d = exact.Buffer()->Row(y)[x] - fast.Buffer()->Row(y)[x];
                    squares += d * d;
                    ++count;
                }
            // Ten times the logarithm of 255 squared over the mean squared difference. Identical
            // pictures would divide by zero, so 99 stands for a perfect match.
            const double psnr = squares == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * static_cast<double>(count) / squares);
            // A limit of 38 dB allows a mean squared difference of about 10.3, or roughly 3 levels
            // out of 255 for a typical sample.
            EXPECT_GE(psnr, 38.0) << path.toStdString() << " filter " << filter;
        }
    }
}
