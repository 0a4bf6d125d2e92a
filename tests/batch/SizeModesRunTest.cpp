// The ways of giving the size, as a run writes them: the pixels, the line and the file's density.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <functional>
#include <map>
#include <tuple>

#include "FolderRunTest.h"
#include "batch/files/FileNameBytes.h"
#include "batch/run/BatchRun.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/ImageIO.h"
#include "support/FileBytes.h"
#include "support/TestJpeg.h"

using namespace velorin;
using velorin::test::Bytes;
using velorin::test::MakeJpeg;

namespace {

// One photo of 400 x 300 in the source folder. Run() makes one pass from default options and
// leaves the written file loaded in written, while Line() finds what the log says of it; tests
// with several files or outputs set up the host themselves.
class SizeModesRun : public velorin::test::FolderRunTest {
protected:
    void SetUp() override
    {
        FolderRunTest::SetUp();
        MakeJpeg(S(QStringLiteral("a.jpg")), 400, 300);
        // The host works from a list of files, so a test that adds a photo later has to list them
        // again.
        host.ListFiles();
    }
    // Runs with the options and loads what it wrote.
    void Run(const std::function<void(TRunOptions&)>& given)
    {
        // Takes away the file of an earlier run, so that a run that writes nothing cannot pass
        // with the old one.
        QFile::remove(D(QStringLiteral("a.jpg")));
        // Starts from the defaults each time: what one call sets does not reach the next.
        host.options = TRunOptions{};
        given(host.options);
        StartClick(host);
        // A new reader for each run, so no size or density read from an earlier file can linger.
        written = std::make_unique<TImageIO>();
        written->LoadFile(PathBytes(D(QStringLiteral("a.jpg"))));
    }
    // Gives the first line about a.jpg, or an empty text when there is none. A test with several
    // runs therefore relies on each run starting its log anew.
    QString Line() const
    {
        for (const QString& t : host.Texts())
            if (t.startsWith(QStringLiteral("Soubor \"a.jpg\""))) return t;
        return {};
    }
    std::unique_ptr<TImageIO> written;
};

}  // namespace

TEST_F(SizeModesRun, EachWayOfGivingTheSize)
{
    // From 400 x 300: a long edge of 120 gives 300 * 120 / 400 = 90 for the height, a short edge
    // of 60 gives 400 * 60 / 300 = 80 for the width. Fill and pad give exactly the box asked for,
    // the other ways keep the photo's proportions.
    struct Case {
        const char* what;
        std::function<void(TRunOptions&)> given;
        int w, h;
    } cases[] = {
        {"long edge", [](TRunOptions& o) { o.extra.longEdge = 120; }, 120, 90},
        {"short edge", [](TRunOptions& o) { o.extra.shortEdge = 60; }, 80, 60},
        {"percent", [](TRunOptions& o) { o.extra.percent = 50; }, 200, 150},
        // isqrt(30000 * 400 / 300) = 200.
        {"megapixels", [](TRunOptions& o) { o.extra.megapixels = QStringLiteral("0,03"); }, 200, 150},
        {"fill", [](TRunOptions& o) { o.targetWidth = o.targetHeight = 100, o.extra.fill = true; }, 100, 100},
        {"pad", [](TRunOptions& o) { o.targetWidth = o.targetHeight = 200, o.extra.pad = QStringLiteral("#ff0000"); }, 200, 200},
        {"enlarged", [](TRunOptions& o) { o.extra.longEdge = 800, o.extra.enlarge = true; }, 800, 600},
    };
    for (const auto& c : cases) {
        Run(c.given);
        // The size is checked twice, in the log and in the file, as the line could name a size
        // that was not written.
        EXPECT_EQ(Line(), QStringLiteral("Soubor \"a.jpg\" byl úpěšně zpracován (%1x%2)").arg(c.w).arg(c.h)) << c.what;
        EXPECT_EQ(written->IOParams().ImageWidth, c.w) << c.what;
        EXPECT_EQ(written->IOParams().ImageHeight, c.h) << c.what;
    }
}

TEST_F(SizeModesRun, PadColourFillsTheMarginsOnly)
{
    Run([](TRunOptions& o) { o.targetWidth = o.targetHeight = 200, o.extra.pad = QStringLiteral("#ff0000"); });
    // 400 x 300 fitted to 200 x 150 and centred: 25 rows of red above and below it.
    TImageBuffer& b = *written->Buffer();
    // Stops here on a wrong height, as the rows below are read without a further check.
    ASSERT_EQ(b.Height(), 200);
    // Row 5 lies in the upper margin of 25 rows; three bytes a pixel make this column 100.
    const uint8_t* top = b.Row(5) + 3 * 100;  // blue, green, red
    // Pure red would be 0, 0, 255; the 40 of room on each side is for what JPEG compression
    // changes.
    EXPECT_LT(top[0], 40);
    EXPECT_LT(top[1], 40);
    EXPECT_GT(top[2], 215);
    // Row 100 is in the middle of the photo, which covers rows 25 to 174, so the pad colour must
    // not appear there.
    const uint8_t* middle = b.Row(100) + 3 * 100;
    EXPECT_FALSE(middle[0] < 40 && middle[1] < 40 && middle[2] > 215);
}

TEST_F(SizeModesRun, APhotoTheRuleWouldEnlargeIsCopied)
{
    // The same long edge as in the enlarged case above but without enlarge, so the 400 x 300 photo
    // stays as it is and the target gets the source's bytes.
    Run([](TRunOptions& o) { o.extra.longEdge = 800; });
    EXPECT_EQ(Line(), QStringLiteral("Soubor \"a.jpg\" byl zkopírován bez změny rozměrů"));
    EXPECT_EQ(Bytes(D(QStringLiteral("a.jpg"))), Bytes(S(QStringLiteral("a.jpg"))));
}

TEST_F(SizeModesRun, SharpenAndResolutionChangeOnlyWhatTheySay)
{
    Run([](TRunOptions& o) { o.extra.longEdge = 120; });
    const QByteArray plain = Bytes(D(QStringLiteral("a.jpg")));
    Run([](TRunOptions& o) { o.extra.longEdge = 120, o.extra.sharpen = true; });
    const QByteArray sharpened = Bytes(D(QStringLiteral("a.jpg")));
    // Sharpening may alter the pixels but not the size, which is checked next.
    EXPECT_NE(plain, sharpened);
    EXPECT_EQ(written->IOParams().ImageWidth, 120);
    // Both densities are asked for at once, and the number given wins over the 72 DPI switch.
    Run([](TRunOptions& o) { o.extra.longEdge = 120, o.extra.dpi = 300, o.dpi72 = true; });
    EXPECT_EQ(written->IOParams().HorizontalDpi, 300);
    EXPECT_EQ(written->IOParams().VerticalDpi, 300);
}

// The counter is padded to two digits and follows the order of the files, and the width and height
// are those of the written file: 300 x 200 at a long edge of 120 gives 120 x 80.
TEST_F(SizeModesRun, NameTemplateNamesTheTargetAndTheLineSaysSo)
{
    MakeJpeg(S(QStringLiteral("b.jpg")), 300, 200);
    host.ListFiles();
    host.options.extra.longEdge = 120;
    host.options.extra.nameTemplate = QStringLiteral("{n:2}_{name}_{w}x{h}");
    StartClick(host);
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Soubor \"a.jpg\" byl úpěšně zpracován (120x90) jako \"01_a_120x90.jpg\"")))
        << host.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Soubor \"b.jpg\" byl úpěšně zpracován (120x80) jako \"02_b_120x80.jpg\"")));
    EXPECT_TRUE(QFile::exists(D(QStringLiteral("01_a_120x90.jpg"))));
    // The template replaces the usual name; no second file is written under it.
    EXPECT_FALSE(QFile::exists(D(QStringLiteral("a.jpg"))));
    // A test run works out the same name and size without writing the photo. 1.33 is 400 / 300.
    TestClick(host);
    EXPECT_TRUE(host.Texts().contains(
        QStringLiteral("Soubor \"a.jpg\" bude zmenšený, nové rozměry: 120x90 bodů (1.33), 300 DPI jako \"01_a_120x90.jpg\"")))
        << host.Texts().join(QLatin1Char('\n')).toStdString();
}

// The rules are tried on one target in turn, and the three bytes "old" tell at each step whether
// it was touched.
TEST_F(SizeModesRun, ExistingTargetsOverwrittenSkippedOrRenamed)
{
    QFile old(D(QStringLiteral("a.jpg")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closed now so that the bytes are on disk when the run looks at the target.
    old.close();
    host.options.extra.longEdge = 120;
    host.options.extra.existing = exSkip;
    StartClick(host);
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Soubor \"a.jpg\" byl přeskočen, cíl \"a.jpg\" už existuje")));
    EXPECT_EQ(Bytes(D(QStringLiteral("a.jpg"))), QByteArray("old"));
    // The test run has to foretell the skip, in the future tense, and not a resize.
    TestClick(host);
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Soubor \"a.jpg\" bude přeskočen, cíl \"a.jpg\" už existuje")));

    host.options.extra.existing = exRename;
    StartClick(host);
    // Run twice on purpose: the first run takes a (2).jpg, so the second finds that name used as
    // well and goes on to a (3).jpg.
    StartClick(host);
    EXPECT_EQ(Bytes(D(QStringLiteral("a.jpg"))), QByteArray("old"));
    EXPECT_TRUE(QFile::exists(D(QStringLiteral("a (2).jpg"))));
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Soubor \"a.jpg\" byl úpěšně zpracován (120x90) jako \"a (3).jpg\"")));

    // Comes last, as it destroys the old file that the steps before compare with.
    host.options.extra.existing = exOverwrite;
    StartClick(host);
    EXPECT_NE(Bytes(D(QStringLiteral("a.jpg"))), QByteArray("old"));
}

// The command line takes the target folder as typed, relative to the current one.
TEST_F(SizeModesRun, ExistingTargetsFoundInAFolderGivenRelative)
{
    QFile old(D(QStringLiteral("a.jpg")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The same folder as before, now written relative to the working directory. A check for
    // existing targets that resolved it against another folder would find none and write over the
    // old file.
    host.destination = QDir::current().relativeFilePath(dst.path());
    ASSERT_TRUE(QDir::isRelativePath(host.destination));
    host.options.extra.longEdge = 120;
    host.options.extra.existing = exSkip;
    StartClick(host);
    EXPECT_EQ(Bytes(D(QStringLiteral("a.jpg"))), QByteArray("old"));
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Soubor \"a.jpg\" byl přeskočen, cíl \"a.jpg\" už existuje")));

    // The free name has to be looked for in that same folder, too.
    host.options.extra.existing = exRename;
    StartClick(host);
    EXPECT_EQ(Bytes(D(QStringLiteral("a.jpg"))), QByteArray("old"));
    EXPECT_TRUE(QFile::exists(D(QStringLiteral("a (2).jpg"))));
}

// Several outputs of one photo, decoded once: each file's bytes are those a run with that output
// alone writes, with --output or with the options it stands for.
TEST_F(SizeModesRun, SeveralOutputsEachAsItsOwnRunWritesIt)
{
    // Upright, unlike a.jpg, so the recipes meet both shapes.
    MakeJpeg(S(QStringLiteral("b.jpg")), 300, 400);
    // Stored sideways with a thumbnail, turned upright: each output marks its own metadata so.
    TImageBuffer upright;
    velorin::test::MakeUprightPicture(upright, 240, 160);
    velorin::test::MakeOrientedJpeg(S(QStringLiteral("c.jpg")), upright, 6, true);
    // The same as WebP, its EXIF kept: a format whose load reads the whole file.
    const QString cwebp = QStringLiteral("cwebp -quiet -metadata all '%1' -o '%2'").arg(S(QStringLiteral("c.jpg")), S(QStringLiteral("d.webp")));
    // Needs cwebp on the path; the test stops here without it.
    ASSERT_EQ(std::system(cwebp.toUtf8().constData()), 0);
    host.ListFiles();
    host.options.extra.autoOrient = true;
    const QStringList recipes = {QStringLiteral("long-edge=200,name={name}_web,sharpen,dpi=150"),
                               QStringLiteral("fill=64x64,name={name}_square,format=png"),
                               QStringLiteral("long-edge=32,dir=thumbs,quality=60"),
                               QStringLiteral("pad=100x100,colour=#102030,dir=thumbs/pad")};
    // The file each recipe writes, in the same order as the recipes, with %1 for the name of the
    // photo.
    const QStringList files = {QStringLiteral("%1_web.jpg"), QStringLiteral("%1_square.png"),
                               QStringLiteral("thumbs/%1.jpg"), QStringLiteral("thumbs/pad/%1.jpg")};
    // Applies to the outputs that give no quality of their own; the thumbs output asks for 60,
    // which must not carry over to the one after it.
    host.options.quality = 85;
    host.options.extra.outputs = recipes;
    StartClick(host);
    // Kept before the later runs add to or replace the log.
    const QStringList texts = host.Texts();
    std::map<QString, QByteArray> together;
    const QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    for (const QString& name : names)
        for (const QString& f : files) together[f.arg(name)] = Bytes(D(f.arg(name)));
    EXPECT_TRUE(texts.contains(QStringLiteral("Soubor \"a.jpg\" byl úpěšně zpracován (200x150) jako \"a_web.jpg\"")))
        << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Soubor \"b.jpg\" byl úpěšně zpracován (64x64) jako \"b_square.png\"")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Soubor \"a.jpg\" byl úpěšně zpracován (32x24) jako \"thumbs/a.jpg\"")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Soubor \"b.jpg\" byl úpěšně zpracován (100x100) jako \"thumbs/pad/b.jpg\"")));
    // With outputs given there is no further file under the photo's plain name.
    EXPECT_FALSE(QFile::exists(D(QStringLiteral("a.jpg"))));
    for (qsizetype k = 0; k < recipes.size(); ++k) {
        // Emptied before each run, so a file read below can only come from the recipe just run.
        // The folder itself goes too and is made again.
        QDir(dst.path()).removeRecursively();
        QDir().mkpath(dst.path());
        host.options.extra.outputs = {recipes[k]};
        StartClick(host);
        for (const QString& name : names) {
            const QString f = files[k].arg(name);
            // Two empty results would count as equal, so a file missing in both runs has to be
            // caught here.
            EXPECT_FALSE(together[f].isEmpty()) << f.toStdString();
            EXPECT_EQ(Bytes(D(f)), together[f]) << f.toStdString();
        }
    }
    // The first output as plain options: the run that resamples while decoding writes it too.
    QDir(dst.path()).removeRecursively();
    QDir().mkpath(dst.path());
    // The outputs are cleared so that the plain options below apply; quality 85 and turning
    // upright stay set from before.
    host.options.extra.outputs.clear();
    host.options.extra.longEdge = 200;
    host.options.extra.sharpen = true;
    host.options.extra.dpi = 150;
    host.options.extra.nameTemplate = QStringLiteral("{name}_web");
    StartClick(host);
    EXPECT_EQ(Bytes(D(QStringLiteral("a_web.jpg"))), together[QStringLiteral("a_web.jpg")]);
    EXPECT_EQ(Bytes(D(QStringLiteral("b_web.jpg"))), together[QStringLiteral("b_web.jpg")]);
    EXPECT_EQ(Bytes(D(QStringLiteral("c_web.jpg"))), together[QStringLiteral("c_web.jpg")]);
}

// One recipe the photo is too small for, one with another name and format, and one in a subfolder:
// each gets its own line, though a test writes no file.
TEST_F(SizeModesRun, TestRunReportsEachOutputsSizeAndName)
{
    host.options.extra.outputs = {QStringLiteral("long-edge=2048"), QStringLiteral("fill=64x64,name={name}_sq,format=png"),
                                  QStringLiteral("percent=10,dir=thumbs")};
    // 400 x 300 at 10 %: 40 x 30.
    TestClick(host);
    const QStringList texts = host.Texts();
    // 400 is below the 2048 asked for, so the line gives the photo's own size and name.
    EXPECT_TRUE(texts.contains(QStringLiteral("Soubor \"a.jpg\" má menší rozměry než jsou zadané, 400x300 bodů (1.33), 300 DPI jako \"a.jpg\"")))
        << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Soubor \"a.jpg\" bude zmenšený, nové rozměry: 64x64 bodů (1), 300 DPI jako \"a_sq.png\"")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Soubor \"a.jpg\" bude zmenšený, nové rozměry: 40x30 bodů (1.33), 300 DPI jako \"thumbs/a.jpg\"")));
    EXPECT_FALSE(QFile::exists(D(QStringLiteral("a_sq.png"))));
    // A test needs no target folder, and names the outputs' subfolders all the same.
    host.destination.clear();
    // The first test logged the very line looked for below, which would make the check pass
    // without a second one.
    host.ClearLog();
    TestClick(host);
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Soubor \"a.jpg\" bude zmenšený, nové rozměry: 40x30 bodů (1.33), 300 DPI jako \"thumbs/a.jpg\"")))
        << host.Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SizeModesRun, AnotherFormatIsWrittenInItAndTurnedUpright)
{
    TImageBuffer upright;
    velorin::test::MakeUprightPicture(upright, 240, 160);
    // The pixels are stored turned by 90 degrees, with the orientation tag 6 to say so.
    velorin::test::MakeOrientedJpeg(S(QStringLiteral("c.jpg")), upright, 6, false);
    host.ListFiles();
    // Both fit: written as PNG all the same; the sideways one upright, as a PNG keeps no tag.
    host.options.extra.outputs = {QStringLiteral("long-edge=2048,format=png")};
    StartClick(host);
    // c.png has to come out as 240 x 160; left as stored it would be 160 x 240.
    for (const auto& [name, w, h] : {std::tuple{"a.png", 400, 300}, std::tuple{"c.png", 240, 160}}) {
        TImageIO png;
        png.LoadFile(PathBytes(D(QString::fromLatin1(name))));
        // The type is what the loader found in the file, so a JPEG under a .png name would fail.
        EXPECT_EQ(png.IOParams().LastFileType, kTypePng) << name;
        EXPECT_EQ(png.IOParams().ImageWidth, w) << name;
        EXPECT_EQ(png.IOParams().ImageHeight, h) << name;
    }
    TestClick(host);
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Soubor \"a.jpg\" bude uložen znovu ve formátu PNG")))
        << host.Texts().join(QLatin1Char('\n')).toStdString();
}

// Each output in its own format or the run's --format, under its name with that format's
// extension; the run's format written by one output is the file a run without outputs writes.
TEST_F(SizeModesRun, EachOutputInItsFormatUnderItsName)
{
    struct File {
        const char* name;
        int32_t type;
        int w, h;
    };
    // The sizes follow from 400 x 300, so a long edge of 100 makes 100 x 75. The {ext} in a name
    // is the extension of the format written, not of the photo: a_webp.webp comes from a.jpg.
    struct Case {
        const char* what;
        int format;  // the run's --format
        QStringList outputs;
        std::vector<File> files;
    } cases[] = {
        {"formats of the outputs' own", 0,
         {QStringLiteral("long-edge=200,format=webp"), QStringLiteral("long-edge=100,name={name}_t,format=avif"),
          QStringLiteral("long-edge=40,dir=th")},
         {{"a.webp", kTypeWebp, 200, 150}, {"a_t.avif", kTypeAvif, 100, 75}, {"th/a.jpg", kTypeJpeg, 40, 30}}},
        {"the run's WebP, and formats of their own", 2,
         {QStringLiteral("long-edge=200"), QStringLiteral("long-edge=100,name={name}_{ext}"),
          QStringLiteral("long-edge=40,dir=th,format=png"), QStringLiteral("long-edge=80,name={name}_j,format=jpg")},
         {{"a.webp", kTypeWebp, 200, 150}, {"a_webp.webp", kTypeWebp, 100, 75}, {"th/a.png", kTypePng, 40, 30},
          {"a_j.jpg", kTypeJpeg, 80, 60}}},
        // Another spelling of the photo's own format keeps its name; the usual extension otherwise.
        {"spellings of a format", 0,
         {QStringLiteral("long-edge=200,format=JPEG"), QStringLiteral("long-edge=100,name={name}_{ext},format=jpeg"),
          QStringLiteral("long-edge=40,dir=th,format=TIFF")},
         {{"a.jpg", kTypeJpeg, 200, 150}, {"a_jpg.jpg", kTypeJpeg, 100, 75}, {"th/a.tif", kTypeTiff, 40, 30}}},
        {"the run's AVIF", 3, {QStringLiteral("long-edge=200"), QStringLiteral("long-edge=40,dir=th")},
         {{"a.avif", kTypeAvif, 200, 150}, {"th/a.avif", kTypeAvif, 40, 30}}},
    };
    for (const Case& c : cases) {
        QDir(dst.path()).removeRecursively();
        QDir().mkpath(dst.path());
        // Also clears the long edge that the second half of the round before has set.
        host.options = TRunOptions{};
        host.options.extra.format = c.format;
        host.options.extra.outputs = c.outputs;
        StartClick(host);
        const QStringList texts = host.Texts();
        for (const File& f : c.files) {
            const QString name = QString::fromLatin1(f.name);
            EXPECT_TRUE(texts.contains(QStringLiteral("Soubor \"a.jpg\" byl úpěšně zpracován (%1x%2) jako \"%3\"").arg(f.w).arg(f.h).arg(name)))
                << c.what << ": " << f.name << "\n" << texts.join(QLatin1Char('\n')).toStdString();
            TImageIO io;
            io.LoadFile(PathBytes(D(name)));
            EXPECT_EQ(io.IOParams().LastFileType, f.type) << c.what << ": " << f.name;
            EXPECT_EQ(io.IOParams().ImageWidth, f.w) << c.what << ": " << f.name;
            EXPECT_EQ(io.IOParams().ImageHeight, f.h) << c.what << ": " << f.name;
        }
        // With no format for the run there is no plain run to compare with.
        if (c.format == 0) continue;
        // Relies on the first file of a case being its long-edge=200 output in the run's own
        // format, which is what the plain options below ask for. A new case with a run format has
        // to keep to that.
        const QByteArray together = Bytes(D(QString::fromLatin1(c.files[0].name)));
        QDir(dst.path()).removeRecursively();
        // The folder is made anew, so the bytes compared below are those of the plain run and not
        // of the file just read.
        QDir().mkpath(dst.path());
        host.options.extra.outputs.clear();
        host.options.extra.longEdge = 200;
        StartClick(host);
        EXPECT_EQ(Bytes(D(QString::fromLatin1(c.files[0].name))), together) << c.what;
    }
}
