// --auto-orient in the run: one upright picture stored under each of the eight EXIF orientations
// must come out of every road (resampled while decoded, resampled whole, cut, turned losslessly,
// turned and saved again) as the upright copy of it does, within what a JPEG save changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

#include "FakeHost.h"
#include "batch/photo/AutoOrient.h"
#include "batch/run/BatchRun.h"
#include "batch/photo/MemoryNeed.h"
#include "batch/photo/WorkImage.h"
#include "imageio/FileFormatRegistry.h"
#include "imaging/ImageProc.h"
#include "imaging/ImageTurn.h"
#include "support/FileBytes.h"
#include "support/TestJpeg.h"

using namespace velorin;
using velorin::test::Bytes;
using velorin::test::FakeHost;
using velorin::test::MakeOrientedJpeg;
using velorin::test::MakeUprightPicture;
using velorin::test::MeanDifference;

namespace {

// The digit is the EXIF orientation the file is stored under, so o1.jpg is the one stored upright
// and serves as the reference for o2 to o8.
QString Name(int orientation) { return QStringLiteral("o%1.jpg").arg(orientation); }

// Tests fill the source folder with MakeOriented, choose a box and options on the host, and start
// a run. They then judge it twice: by the text the host logged for each file (LineOf) and by the
// decoded outputs (ExpectOutputsAsTheUprightOnes). MakeOriented has to come first, because it also
// fills the upright picture that the later checks measure against.
class AutoOrientRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.source = src.path();
        host.destination = dst.path();
        host.options.extra.autoOrient = true;
    }
    // o1.jpg to o8.jpg: the picture stored under each orientation, with an EXIF thumbnail.
    void MakeOriented(int w, int h)
    {
        MakeUprightPicture(upright, w, h);
        for (int o = 1; o <= 8; ++o) MakeOrientedJpeg(src.filePath(Name(o)), upright, o, true);
        // Listed only once the files exist; a test that adds or removes files afterwards has to
        // list them again.
        host.ListFiles();
    }
    // The run's line for one file.
    QString LineOf(const QString& name) const
    {
        // The quotes are part of the match, so asking for o6.jpg does not find the line of
        // "keep-o6.jpg". The first match wins, and a test expecting several lines for one file
        // filters Texts() itself.
        for (const QString& t : host.Texts())
            if (t.contains(QLatin1Char('"') + name + QLatin1Char('"'))) return t;
        // With no line for the file the result is an empty string, which fails the caller's
        // comparison.
        return {};
    }
    // The caller owns the image, and references taken from its Buffer() or IOParams() last only as
    // long as the returned pointer. A failed load is recorded with EXPECT, since gtest's ASSERT
    // macros need a function returning void, so the caller carries on after it.
    static std::unique_ptr<TWorkImage> Load(const QString& path)
    {
        auto work = std::make_unique<TWorkImage>();
        work->IO().LoadFile(path.toStdString());
        EXPECT_FALSE(work->IO().Aborted()) << path.toStdString();
        return work;
    }
    // Every file's output against the upright file's: the same size, picture and thumbnail within
    // a JPEG save's differences, stored upright.
    void ExpectOutputsAsTheUprightOnes(const char* road)
    {
        // The reference is the run's own output for orientation 1, not the source, so the size and
        // losses of the road taken are on both sides of the comparison.
        const auto reference = Load(dst.filePath(Name(1)));
        TImageBuffer mirrored;
        mirrored.Assign(reference->Buffer());
        // Orientation 2 is a left-to-right mirroring. If the mirrored reference were nearly equal
        // to the reference, a wrongly turned output could pass the 3.0 limit below, so the picture
        // must first prove that it differs by more than 10.
        TurnUpright(mirrored, 2);
        ASSERT_GT(MeanDifference(reference->Buffer(), mirrored), 10.0) << road << ": the picture shows no turn";
        for (int o = 2; o <= 8; ++o) {
            const std::string what = std::string(road) + ", orientation " + std::to_string(o);
            const auto out = Load(dst.filePath(Name(o)));
            // Sizes are asserted before the pixels are compared. They also catch a missed quarter
            // turn, which would give 32x48 in place of 48x32.
            ASSERT_EQ(out->Buffer().Width(), reference->Buffer().Width()) << what;
            ASSERT_EQ(out->Buffer().Height(), reference->Buffer().Height()) << what;
            EXPECT_LT(MeanDifference(out->Buffer(), reference->Buffer()), 3.0) << what;
            const TIOParams& p = out->IO().IOParams();
            // The pixels are already turned, so a tag other than 1 would make a viewer turn them
            // again.
            EXPECT_EQ(p.ExifOrientation, 1) << what;
            // Held to the width of the whole upright picture, not of the output: a result 48
            // pixels wide made from the 96 x 64 picture still has to say 96.
            EXPECT_EQ(p.ExifPixelXDimension, upright.Width()) << what;
            const TIOParams& r = reference->IO().IOParams();
            // Both thumbnails must exist before they are dereferenced below.
            ASSERT_TRUE(p.ExifThumbnail && r.ExifThumbnail) << what;
            EXPECT_LT(MeanDifference(*p.ExifThumbnail, *r.ExifThumbnail), 6.0) << what;
        }
    }

    // Declared before the host, so the folders are destroyed after it.
    QTemporaryDir src, dst;
    FakeHost host;
    // The picture as it should look, kept in memory even when a run overwrites the source files.
    TImageBuffer upright;
};

}  // namespace

TEST_F(AutoOrientRun, ResampledAndCutPicturesComeOutUpright)
{
    MakeOriented(96, 64);
    struct Road {
        // The method and the crop flag pick the road. A 48 x 48 box halves 96 x 64 to 48x32, while
        // the cut fills its 60 x 30 box exactly.
        const char* name;
        int w, h, method;
        bool crop;
        const char* line;  // o1.jpg's line, the same for every orientation
    } roads[] = {
        {"resampled while decoded", 48, 48, 3, false, "Soubor \"o1.jpg\" byl úpěšně zpracován (48x32)"},
        {"resampled whole (nearest)", 48, 48, -1, false, "Soubor \"o1.jpg\" byl úpěšně zpracován (48x32)"},
        {"cut", 60, 30, 3, true, "Soubor \"o1.jpg\" byl úpěšně zpracován (60x30)"},
    };
    for (const Road& road : roads) {
        host.options.targetWidth = road.w;
        host.options.targetHeight = road.h;
        host.options.methodIndex = road.method;
        host.options.crop = road.crop;
        host.memoryBudget = int64_t(256) << 20;
        StartClick(host, 2);
        EXPECT_EQ(LineOf(Name(1)).toStdString(), road.line) << road.name;
        // Only the file name may differ from o1.jpg's line. Orientations 5 to 8 are stored as 64 x
        // 96, so a size worked out from the stored sides would read 32x48 here.
        for (int o = 2; o <= 8; ++o)
            EXPECT_EQ(LineOf(Name(o)), QString::fromUtf8(road.line).replace(Name(1), Name(o))) << road.name << " " << o;
        ExpectOutputsAsTheUprightOnes(road.name);
    }
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Vybraná volba Narovnat podle EXIF")));
}

TEST_F(AutoOrientRun, FittingPicturesAreTurnedLosslesslyWhereTheirBlocksAllowElseSavedAgain)
{
    // 96 x 64 is whole 4:2:0 blocks either way round; 100 x 70 is not, and only the transpose
    // (orientation 5) never moves a partial block to the left or top.
    struct Case {
        int w, h;
        const char* road;
    } cases[] = {{96, 64, "whole blocks"}, {100, 70, "partial blocks"}};
    for (const Case& c : cases) {
        QDir(src.path()).removeRecursively();
        // removeRecursively deletes the folder itself as well, so it has to be made again before
        // pictures are written into it.
        QDir().mkpath(src.path());
        MakeOriented(c.w, c.h);
        // Larger than either side of both pictures, so nothing is resampled and only the turn is
        // left to do.
        host.options.targetWidth = 200;
        host.options.targetHeight = 200;
        StartClick(host);
        // The upright size, expected for every orientation, although 5 to 8 are stored with the
        // sides swapped.
        const QString size = QStringLiteral("(%1x%2)").arg(c.w).arg(c.h);
        EXPECT_EQ(LineOf(Name(1)), QStringLiteral("Soubor \"o1.jpg\" byl zkopírován bez změny rozměrů"));
        // An upright picture that fits needs no work, so its copy must match byte for byte.
        EXPECT_EQ(Bytes(dst.filePath(Name(1))), Bytes(src.filePath(Name(1))));
        for (int o = 2; o <= 8; ++o) {
            // With blocks of 16 pixels, 96 x 64 is exactly 6 by 4. But 100 is 6 * 16 + 4 and 70 is
            // 4 * 16 + 6, which leaves partial blocks at the right and bottom edges; a transpose
            // merely swaps those two edges.
            const bool lossless = c.w == 96 || o == 5;
            const QString expected =
                lossless ? QStringLiteral("Soubor \"%1\" byl bez změny rozměrů bezeztrátově otočen podle EXIF %2").arg(Name(o), size)
                         : QStringLiteral("Soubor \"%1\" nešel otočit bezeztrátově, byl otočen podle EXIF a znovu uložen bez změny rozměrů %2")
                               .arg(Name(o), size);
            EXPECT_EQ(LineOf(Name(o)).toStdString(), expected.toStdString()) << c.road;
        }
        ExpectOutputsAsTheUprightOnes(c.road);
    }
}

TEST_F(AutoOrientRun, ALosslessTurnIsProgressiveWhenASaveWouldBe)
{
    MakeOriented(96, 64);
    host.options.targetWidth = 200;
    host.options.targetHeight = 200;
    for (bool progressive : {false, true}) {
        host.options.extra.progressive = progressive;
        StartClick(host);
        // A half turn, which keeps the sides, and a quarter turn, which swaps them.
        for (int o : {3, 6}) {
            EXPECT_TRUE(LineOf(Name(o)).contains(QStringLiteral("bezeztrátově otočen"))) << LineOf(Name(o)).toStdString();
            EXPECT_EQ(Load(dst.filePath(Name(o)))->IO().IOParams().JpegProgressive, progressive) << o;
        }
    }
    // A progressive source stays progressive without the option.
    {
        TImageIO io;
        io.LoadFile(src.filePath(Name(6)).toStdString());
        // Saved under a new name with its orientation still to be applied, so p6.jpg differs from
        // o6.jpg in being progressive and goes through the same lossless turn.
        io.IOParams().JpegProgressive = true;
        io.SaveFile(src.filePath(QStringLiteral("p6.jpg")).toStdString());
    }
    // The loop above ends with the option on; left so, it would hide whether the source's own
    // progressive form was kept.
    host.options.extra.progressive = false;
    host.ListFiles();
    StartClick(host);
    EXPECT_TRUE(LineOf(QStringLiteral("p6.jpg")).contains(QStringLiteral("bezeztrátově otočen"))) << LineOf(QStringLiteral("p6.jpg")).toStdString();
    EXPECT_TRUE(Load(dst.filePath(QStringLiteral("p6.jpg")))->IO().IOParams().JpegProgressive);
}

TEST_F(AutoOrientRun, FittingPicturesOverTheSizeLimitAreTurnedAndSavedWithinIt)
{
    MakeOriented(240, 160);
    const int64_t bytes = QFileInfo(src.filePath(Name(6))).size();
    host.options.targetWidth = 400;
    host.options.targetHeight = 400;
    // Two thirds of o6.jpg's size in units of 1000 bytes, rounded down: 10000 bytes would give 6.
    // The sources are then over the limit, while a save at a lower quality can still meet it.
    host.options.extra.maxSizeKB = static_cast<int>(bytes * 2 / 3 / 1000);
    // Holds from a source of 3000 bytes up; below that the rounding would leave a limit of 1 or 0.
    ASSERT_GE(host.options.extra.maxSizeKB, 2) << bytes;
    TestClick(host);
    const QString over = QStringLiteral("je větší než %1 kB").arg(host.options.extra.maxSizeKB);
    for (int o = 2; o <= 8; ++o) {
        // The test run must announce both the turn and the new save, each exactly once per file,
        // so all of the file's lines are gathered instead of the first.
        const auto lines = host.Texts().filter(QLatin1Char('"') + Name(o) + QLatin1Char('"'));
        EXPECT_EQ(lines.filter(QStringLiteral("bude otočen podle EXIF")).size(), 1) << o;
        EXPECT_EQ(lines.filter(over + QStringLiteral(", bude uložen znovu")).size(), 1) << o;
    }
    StartClick(host);
    for (int o = 2; o <= 8; ++o) {
        const QString line = LineOf(Name(o));
        // Only the start is compared, because the quality that follows depends on what it took to
        // get under the limit.
        EXPECT_TRUE(line.startsWith(QStringLiteral("Soubor \"%1\" se vejde do zadaných rozměrů, ale %2: otočen podle EXIF a uložen znovu (240x160), kvalita ")
                                        .arg(Name(o), over)))
            << line.toStdString();
        EXPECT_LE(QFileInfo(dst.filePath(Name(o))).size(), host.options.extra.maxSizeKB * 1000) << o;
    }
    ExpectOutputsAsTheUprightOnes("over the size limit");
}

TEST_F(AutoOrientRun, FittingPictureTurnedOverItsSourceOnceOnly)
{
    MakeOriented(96, 64);
    // Source and destination are one folder, so each output replaces the file it was made from.
    host.destination = src.path();
    host.options.targetWidth = 200;
    host.options.targetHeight = 200;
    StartClick(host);
    EXPECT_TRUE(LineOf(Name(6)).contains(QStringLiteral("bezeztrátově otočen"))) << LineOf(Name(6)).toStdString();
    const auto turned = Load(src.filePath(Name(6)));
    EXPECT_EQ(turned->IO().IOParams().ExifOrientation, 1);
    EXPECT_EQ(turned->Buffer().Width(), 96);
    // Compared with the picture in memory, because the source file has been overwritten by now.
    EXPECT_LT(MeanDifference(turned->Buffer(), upright), 3.0);
    // Upright now: a second run leaves it.
    StartClick(host);
    EXPECT_EQ(LineOf(Name(6)), QStringLiteral("Soubor \"o6.jpg\", zůstává bez změny rozměrů (zdroj i cíl jsou totožné)"));
}

TEST_F(AutoOrientRun, TestRunForeseesTheUprightSizes)
{
    MakeOriented(96, 64);
    // Leaves just two files for the run to list: one stored upright and one on its side. The
    // copies are made before the loop and the line below delete all eight originals.
    for (int o : {1, 6}) QFile::copy(src.filePath(Name(o)), src.filePath(QStringLiteral("keep-") + Name(o)));
    for (int o = 2; o <= 8; ++o) QFile::remove(src.filePath(Name(o)));
    QFile::remove(src.filePath(Name(1)));
    host.ListFiles();
    host.options.targetWidth = 48;
    host.options.targetHeight = 48;
    TestClick(host);
    // Both files must be foreseen alike. The second is stored as 64 x 96, so 48x32 and the ratio
    // 1.5 show that the turn is counted before the size is worked out.
    for (int o : {1, 6})
        EXPECT_EQ(LineOf(QStringLiteral("keep-") + Name(o)).toStdString(),
                  QStringLiteral("Soubor \"keep-%1\" bude zmenšený, nové rozměry: 48x32 bodů (1.5), 72 DPI").arg(Name(o)).toStdString());
    // In a box that both pictures fit, the upright one has nothing to do, but the sideways one
    // must still be announced as turned.
    host.options.targetWidth = 200;
    host.options.targetHeight = 200;
    TestClick(host);
    EXPECT_EQ(LineOf(QStringLiteral("keep-o1.jpg")).toStdString(),
              "Soubor \"keep-o1.jpg\" má menší rozměry než jsou zadané, 96x64 bodů (1.5), 72 DPI");
    EXPECT_EQ(LineOf(QStringLiteral("keep-o6.jpg")).toStdString(),
              "Soubor \"keep-o6.jpg\" bude otočen podle EXIF bez změny rozměrů: 96x64 bodů (1.5), 72 DPI");
}

TEST_F(AutoOrientRun, WithoutTheOptionThePictureKeepsItsStoredSideAndTag)
{
    MakeOriented(96, 64);
    host.options.extra.autoOrient = false;
    host.options.targetWidth = 48;
    host.options.targetHeight = 48;
    StartClick(host);
    // The stored 64 x 96 is halved as it lies, and the tag stays 6 so that a viewer still turns
    // the result.
    EXPECT_EQ(LineOf(Name(6)), QStringLiteral("Soubor \"o6.jpg\" byl úpěšně zpracován (32x48)"));
    EXPECT_EQ(Load(dst.filePath(Name(6)))->IO().IOParams().ExifOrientation, 6);
    host.options.targetWidth = 200;
    host.options.targetHeight = 200;
    StartClick(host);
    // A picture that fits is copied unchanged, orientation included.
    EXPECT_EQ(Bytes(dst.filePath(Name(6))), Bytes(src.filePath(Name(6))));
}

TEST(AutoOrientMemory, TheEstimateFollowsTheUprightPicture)
{
    const int64_t MiB = 1 << 20;
    auto probe = [](int32_t w, int32_t h, int32_t orientation) {
        TImageProbe p;
        p.TypeCode = kTypeJpeg;
        p.Width = w;
        p.Height = h;
        p.Orientation = orientation;
        // The 8 x 8 blocks of a 4:2:0 JPEG: each side rounded up to whole 16 pixel units of two
        // blocks, plus half as many again for the two colour planes. For 3000 x 4000 that is 376 *
        // 500 * 3 / 2 = 282000.
        p.Jpeg.Blocks = static_cast<int64_t>((w + 15) / 16 * 2) * ((h + 15) / 16 * 2) * 3 / 2;
        return p;
    };
    auto job = [](bool autoOrient, bool crop) {
        TFileJob j;
        j.options.targetWidth = 4000;
        j.options.targetHeight = 3000;
        j.options.extra.autoOrient = autoOrient;
        j.options.crop = crop;
        j.filter = rfLanczos3;
        return j;
    };
    // Stored 3000 x 4000 under orientation 6: upright it fits 4000 x 3000 and is held whole and
    // turned; as stored it does not, and is resampled while decoded.
    const TImageProbe sideways = probe(3000, 4000, 6);
    EXPECT_TRUE(ResampledWhileDecoding(job(false, false), sideways));
    EXPECT_FALSE(ResampledWhileDecoding(job(true, false), sideways));
    // 48,000,000 bytes at four a pixel. Holding the picture whole and turning it takes two of
    // these, so the estimate must reach 96,000,000, with at most 160 MiB on top for everything
    // else.
    const int64_t picture = int64_t(3000) * 4000 * 4;
    EXPECT_GE(EstimateFileMemory(job(true, false), sideways, 0), 2 * picture);
    EXPECT_LT(EstimateFileMemory(job(true, false), sideways, 0), 2 * picture + 160 * MiB);
    // An upright picture costs what it costs without the option.
    for (bool crop : {false, true})
        EXPECT_EQ(EstimateFileMemory(job(true, crop), probe(6000, 4000, 1), 0), EstimateFileMemory(job(false, crop), probe(6000, 4000, 1), 0));
    // Resampled while decoded, the turn takes one more copy of the result; a cut, two.
    const int64_t result = int64_t(3000) * 3000 * 3;
    EXPECT_EQ(EstimateFileMemory(job(true, false), probe(6000, 6000, 6), 0) - EstimateFileMemory(job(true, false), probe(6000, 6000, 1), 0),
              result);
    // At least the whole source at four bytes a pixel and two cut results at three: 144,000,000 +
    // 2 * 36,000,000 = 216,000,000.
    EXPECT_GE(EstimateFileMemory(job(true, true), probe(6000, 6000, 6), 0),
              int64_t(6000) * 6000 * 4 + 2 * int64_t(4000) * 3000 * 3);
}

TEST(AutoOrientCut, TheUprightCentreCutIsExactForEveryOrientation)
{
    // Odd leftovers on both sides, where a cut of the stored picture's own centre would be a pixel off.
    TImageBuffer upright(37, 22, pf24RGB);
    // The values step by 15 from pixel to pixel and by 11 from row to row, wrapping at 256, so a
    // cut one pixel off in either direction cannot compare equal.
    for (int32_t y = 0; y < 22; ++y)
        for (int32_t x = 0; x < 37 * 3; ++x) upright.Row(y)[x] = static_cast<uint8_t>(x * 5 + y * 11);
    // 20 x 9 leaves 17 columns and 13 rows over. The next two boxes keep one side whole and cut
    // the other to a single pixel, and 36 x 21 leaves just one over each way, where the rounding
    // alone decides which edge loses it.
    for (const TSize box : {TSize{20, 9}, TSize{37, 1}, TSize{1, 22}, TSize{36, 21}})
        for (int o = 1; o <= 8; ++o) {
            TImageBuffer expected;
            expected.Assign(upright);
            TImageProc(&expected).ImageResize(box.w, box.h, haCenter, vaCenter, 255);
            TImageBuffer cut;
            cut.Assign(upright);
            // Turning by the inverse makes the stored form from the upright one, as a file under
            // orientation o would hold it.
            TurnUpright(cut, InverseTurn(o));
            // The box is given in upright terms. The call both cuts and turns, so the buffer must
            // come back upright and of exactly the box's size.
            ASSERT_TRUE(CutUprightCentre(cut, box, o));
            ASSERT_EQ(cut.Width(), box.w);
            ASSERT_EQ(cut.Height(), box.h);
            // Row by row over the 3 * box.w picture bytes, so any padding at the end of a row
            // plays no part.
            for (int32_t y = 0; y < box.h; ++y)
                ASSERT_EQ(std::memcmp(cut.Row(y), expected.Row(y), 3 * box.w), 0) << box.w << "x" << box.h << " orientation " << o;
        }
}
