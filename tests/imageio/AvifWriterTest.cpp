// AVIF written through libavif: checked with avifdec, exiftool and our own reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContainerTestUtil.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/ImageIO.h"
#include "imageio/formats/avif/AvifWriter.h"

using namespace velorin;
using namespace velorin::test;

namespace {

// The one picture these fixture tests start from. It serves both as input and as the reference for
// the metadata comparisons, so it is only read: turned copies go to new files through exiftool's
// -o.
const fs::path kSource = fs::path(VELORIN_TEST_DATA) / "xmp-iptc-icc-exif-mm.jpg";

// One scratch folder serves the whole suite and is removed after its last test, so the files the
// tests put there need names of their own.
class AvifFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir_ = ScratchFolder("avif"); }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    void SetUp() override
    {
        // An empty path means there is nowhere to write; skipping in SetUp keeps the test body
        // from running.
        if (dir_.empty()) GTEST_SKIP() << "no scratch folder";
    }
    static fs::path dir_;
};

fs::path AvifFiles::dir_;

TEST_F(AvifFiles, SavedAvifCarriesExifXmpAndProfileAndDecodesElsewhere)
{
    const fs::path turned = dir_ / "o6.jpg";
    ASSERT_TRUE(RunTool("exiftool -q -n -Orientation=6 " + Quoted(kSource) + " -o " + Quoted(turned)));
    TImageIO io;
    // Must come before LoadFile: the pixels are turned while loading, and the saved tag is then
    // expected to be 1 instead of 6.
    io.IOParams().SetAutoOrient(true);
    io.LoadFile(turned.string());
    ASSERT_FALSE(io.Aborted());
    const fs::path out = dir_ / "saved.avif";
    io.SaveFile(out.string());
    ASSERT_FALSE(io.Aborted());
    EXPECT_EQ(Exif(out, "-n -IFD0:Orientation"), "1");
    EXPECT_EQ(Exif(out, "-IFD0:Make"), Exif(kSource, "-IFD0:Make"));
    EXPECT_EQ(Exif(out, "-XMP-dc:Title"), Exif(kSource, "-XMP-dc:Title"));
    EXPECT_EQ(Exif(out, "-ICC_Profile:ProfileDescription"), Exif(kSource, "-ICC_Profile:ProfileDescription"));
    // Compared with the loaded buffer and not with the source, since orientation 6 is a quarter
    // turn that swaps width and height.
    EXPECT_EQ(Exif(out, "-ImageSize"), std::to_string(io.Buffer()->Width()) + "x" + std::to_string(io.Buffer()->Height()));
    // No rotation box: the picture is upright and says so.
    EXPECT_EQ(Exif(out, "-Rotation"), "");
    const fs::path png = dir_ / "saved.png";
    ASSERT_TRUE(RunTool("avifdec " + Quoted(out) + " " + Quoted(png)));
    TImageIO theirs, ours;
    ASSERT_TRUE(LoadPicture(png, theirs));
    // The lower limit leaves room for the encoder's loss; the stricter one below compares two
    // decodings of the same file, where that loss is common to both.
    EXPECT_GT(Psnr(*io.Buffer(), *theirs.Buffer()), 30.0);
    ours.LoadFile(out.string());
    ASSERT_FALSE(ours.Aborted());
    // libheif and libavif upsample the chroma each their own way.
    EXPECT_GT(Psnr(*ours.Buffer(), *theirs.Buffer()), 36.0);
    EXPECT_EQ(ours.IOParams().ExifOrientation, 1);
}

// A kept EXIF orientation becomes libavif's rotation and mirror boxes, which our reader (and
// Debian's libheif, which mirrors only 8-bit pictures) must undo.
TEST_F(AvifFiles, EveryKeptOrientationReadsBack)
{
    // The eight values EXIF defines, 5 to 8 of them swapping width and height. A failed
    // preparation ends the test, while a failed reading is recorded and the loop goes on.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const std::string n = std::to_string(orientation);
        const fs::path turned = dir_ / ("kept-o" + n + ".jpg"), out = dir_ / ("kept-o" + n + ".avif");
        ASSERT_TRUE(RunTool("exiftool -q -n -Orientation=" + n + " " + Quoted(kSource) + " -o " + Quoted(turned)));
        TImageIO io;
        io.LoadFile(turned.string());
        ASSERT_FALSE(io.Aborted()) << n;
        io.SaveFile(out.string());
        ASSERT_FALSE(io.Aborted()) << n;
        TImageIO back;
        back.LoadFile(out.string());
        EXPECT_FALSE(back.Aborted()) << n;
    }
}

TEST_F(AvifFiles, EncodingInMemoryShrinksWithTheQuality)
{
    TImageIO io;
    io.LoadFile(kSource.string());
    std::vector<uint8_t> low, high;
    // Only the quality differs between the two calls, so the sizes can be compared.
    ASSERT_TRUE(EncodeAvif(*io.Buffer(), 20, 10, {}, low));
    ASSERT_TRUE(EncodeAvif(*io.Buffer(), 90, 10, {}, high));
    EXPECT_LT(low.size(), high.size());
    TImageBuffer empty;
    // A buffer that was never allocated has no pixels, and the encoder reports that by returning
    // false.
    EXPECT_FALSE(EncodeAvif(empty, 60, 10, {}, low));
}

TEST(AvifQuality, MapsTheJpegScaleAndOntoQuantizers)
{
    // Values past the end are clamped, as 130 gives 100. The curve lies above the JPEG figure at
    // 20 (27) and below it at 90 (87).
    const struct {
        int32_t jpeg, avif;
    } qualities[] = {{10, 10}, {20, 27}, {30, 44}, {37, 51}, {45, 55},   {50, 58}, {75, 74},
                     {78, 76}, {80, 77}, {90, 87}, {100, 100}, {0, 0},   {130, 100}};
    for (const auto& c : qualities) EXPECT_EQ(AvifQualityFor(c.jpeg), c.avif) << c.jpeg;
    // Neighbours from 0 to 100 are compared, so a higher JPEG quality can never map to a lower
    // AVIF one between the table's points.
    for (int32_t q = 1; q <= 100; ++q) EXPECT_GE(AvifQualityFor(q), AvifQualityFor(q - 1)) << q;
    // Quantizers run the other way, 0 finest and 63 coarsest. The pairs fit (100 - quality) * 63 /
    // 100 rounded: 50 gives 31.5, so 32, and 80 gives 12.6, so 13.
    const struct {
        int32_t quality, quantizer;
    } quantizers[] = {{100, 0}, {0, 63}, {60, 25}, {50, 32}, {80, 13}};
    for (const auto& c : quantizers) EXPECT_EQ(AvifQuantizerFor(c.quality), c.quantizer) << c.quality;
}

TEST_F(AvifFiles, HostileFilesFailCleanly)
{
    TImageIO io;
    io.LoadFile(kSource.string());
    const fs::path good = dir_ / "good.avif";
    io.SaveFile(good.string());
    const std::vector<uint8_t> bytes = ReadBytes(good);
    // Keeps the slices below within the file and distinct: half of more than 200 bytes is still
    // longer than the 40 bytes of the header case.
    ASSERT_GT(bytes.size(), 200u);
    ExpectEachFailsCleanly(dir_, ".avif", {
        {"empty", {}},
        {"truncated", std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2))},
        {"header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40)},
    });
}

// The run's quality reaches the writer on its own scale, and a size limit is kept by the search
// over its encode at a quality.
TEST_F(AvifFiles, TakesTheRunsQualityAndKeepsWithinASize)
{
    // The member pointer tells the shared helper which quality setting belongs to this format; the
    // expected value for 90 is 87 by the table above.
    ExpectQualityAndSizeLimitKept(kSource, dir_, kTypeAvif, ".avif", &TIOParams::AvifQuality, AvifQualityFor(90));
}

}  // namespace
