#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "JpegTestUtil.h"
#include "imageio/jpeg/CmykColour.h"
#include "imageio/metadata/ExifBlock.h"
#include "imageio/jpeg/JpegReader.h"
#include "imageio/jpeg/JpegThumbnailCodec.h"
#include "imageio/jpeg/JpegWriter.h"
#include "../imaging/TestImages.h"

using namespace velorin;
using namespace velorin::test;

namespace {

int32_t Decode(const std::vector<uint8_t>& bytes, TImageBuffer& image, TIOParams& params, bool& aborted,
               TJpegReadOptions options = {}, std::vector<int>* progress = nullptr)
{
    TMemoryStream in(bytes);
    TProgressContext ctx;
    ctx.AbortFlag = &aborted;
    if (progress) ctx.Callback = [progress](int p) { progress->push_back(p); };
    return ReadJpegStream(in, nullptr, image, params, ctx, options);
}

std::vector<uint8_t> SmallJpeg(int w = 16, int h = 8, int dpi = 72)
{
    TImageBuffer img(w, h, pf24RGB);
    FillPattern(img, 5);
    TIOParams p;
    p.SetResolution(dpi);
    return Encode(img, p);
}

}  // namespace

TEST(JpegWriter, JfifHeaderBytes)
{
    const auto f72 = SmallJpeg(16, 8, 72);
    const uint8_t head[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00,
                            0x01, 0x01, 0x01, 0x00, 0x48, 0x00, 0x48, 0x00, 0x00};
    ASSERT_GE(f72.size(), sizeof(head));
    EXPECT_EQ(0, std::memcmp(f72.data(), head, sizeof(head)));
    const auto f0 = SmallJpeg(16, 8, 0);
    EXPECT_EQ(f0[14], 0x01);
    EXPECT_EQ(f0[15], 0x2C);
    EXPECT_EQ(f0[16], 0x01);
    EXPECT_EQ(f0[17], 0x2C);
}

TEST(JpegWriter, JfifDensityIsNeverCutToSixteenBits)
{
    // A resolution past the 16-bit fields: scaled to fit with its aspect, or written as the aspect
    // ratio alone (unit 0) when the EXIF block carries the exact figures.
    struct Case {
        int32_t h, v;
        bool exif;
        uint8_t unit;
        uint16_t x, y;
    } cases[] = {
        {72, 96, false, 1, 72, 96},          {65535, 65535, true, 1, 65535, 65535},
        {100000, 100000, false, 1, 65535, 65535}, {100000, 50000, false, 1, 65535, 32768},
        {100000, 100000, true, 0, 1, 1},     {150000, 100000, true, 0, 3, 2},
        {100003, 2, true, 0, 65535, 1},      {-72, 72, false, 0, 1, 1},
    };
    for (const Case& c : cases) {
        TImageBuffer img(8, 8, pf24RGB);
        TIOParams p;
        p.HorizontalDpi = c.h;
        p.VerticalDpi = c.v;
        p.HasExifData = c.exif;
        const auto bytes = Encode(img, p);
        ASSERT_GT(bytes.size(), 18u);
        EXPECT_EQ(bytes[13], c.unit) << c.h << "x" << c.v;
        EXPECT_EQ(bytes[14] << 8 | bytes[15], c.x) << c.h << "x" << c.v;
        EXPECT_EQ(bytes[16] << 8 | bytes[17], c.y) << c.h << "x" << c.v;
    }
}

TEST(JpegWriter, AnAspectRatioOnlyJfifHeaderStaysWhileTheResolutionIsAsRead)
{
    TImageBuffer img(16, 8, pf24RGB);
    TIOParams wp;
    auto source = Encode(img, wp);
    source[13] = 0;  // unit 0: the numbers are an aspect ratio
    source[14] = 0, source[15] = 2, source[16] = 0, source[17] = 1;
    for (const bool setTo72 : {false, true}) {
        TImageBuffer out;
        TIOParams p;
        bool aborted = false;
        Decode(source, out, p, aborted);
        ASSERT_FALSE(aborted);
        if (setTo72) p.SetResolution(72);
        const auto saved = Encode(out, p);
        const uint8_t aspect[] = {0, 0, 2, 0, 1}, dpi72[] = {1, 0, 72, 0, 72};
        EXPECT_EQ(0, std::memcmp(saved.data() + 13, setTo72 ? dpi72 : aspect, 5)) << setTo72;
    }
    // A JPEG without JFIF header (RGB, with an Adobe segment: libjpeg reports unit 0 and 1:1 for
    // it) holds no aspect ratio: its copy gets the resolution in dots per inch.
    TIOParams rgb;
    rgb.JpegColorSpace = jcRGB;
    const auto plain = Encode(img, rgb);
    ASSERT_NE(plain[3], 0xE0);
    TImageBuffer out;
    TIOParams p;
    bool aborted = false;
    Decode(plain, out, p, aborted);
    EXPECT_FALSE(p.JfifAspect);
    p.JpegColorSpace = jcYCbCr;
    p.SetResolution(96);
    const auto saved = Encode(out, p);
    EXPECT_EQ(saved[13], 1);
    EXPECT_EQ(saved[15], 96);
}

TEST(JpegWriter, QualityScalesTheStandardTables)
{
    struct Case { int quality; int dc; } cases[] = {{75, 8}, {100, 1}, {1, 255}};
    for (auto c : cases) {
        TImageBuffer img(8, 8, pf24RGB);
        TIOParams p;
        p.JpegQuality = c.quality;
        for (const Segment& s : Segments(Encode(img, p)))
            if (s.code == 0xDB) {
                EXPECT_EQ(s.payload[1], c.dc) << c.quality;  // first entry of table 0
                break;
            }
    }
}

TEST(JpegWriter, ColourSpacesDecideTheSegmentsAndSampling)
{
    struct Case { TJpegColorSpace space; bool jfif, adobe; int components; } cases[] = {
        {jcYCbCr, true, false, 3}, {jcGrayScale, true, false, 1}, {jcRGB, false, true, 3}, {jcCMYK, true, true, 4}};
    for (auto c : cases) {
        TImageBuffer img(16, 16, pf24RGB);
        TIOParams p;
        p.JpegColorSpace = c.space;
        const uint8_t fake14[] = {'A', 'd', 'o', 'b', 'e'};
        p.JpegMarkers.Add(0xEE, fake14, 5);  // never copied
        bool jfif = false;
        int adobe = 0, components = 0;
        for (const Segment& s : Segments(Encode(img, p))) {
            jfif |= s.code == 0xE0;
            adobe += s.code == 0xEE;
            if (s.code == 0xC0) components = s.payload[5];
        }
        EXPECT_EQ(jfif, c.jfif) << int(c.space);
        EXPECT_EQ(adobe, c.adobe ? 1 : 0) << int(c.space);
        EXPECT_EQ(components, c.components) << int(c.space);
    }
    for (int sub : {0, 1, 2}) {
        TImageBuffer img(16, 16, pf24RGB);
        TIOParams p;
        p.JpegSubsampling = static_cast<uint8_t>(sub);
        for (const Segment& s : Segments(Encode(img, p)))
            if (s.code == 0xC0) {
                EXPECT_EQ(s.payload[7], sub == 0 ? 0x21 : (sub == 1 ? 0x22 : 0x11));
            }
    }
}

TEST(JpegWriter, StreamThatRefusesWritesLeavesTheAbortFlag)
{
    TImageBuffer img(300, 300, pf24RGB);
    FillPattern(img, 2);
    TIOParams p;
    TRefusingStream out(1000);
    bool aborted = false;
    TProgressContext ctx;
    ctx.AbortFlag = &aborted;
    p.JpegQuality = 100;
    WriteJpegStream(out, img, p, ctx);
    EXPECT_TRUE(aborted);
    const auto& b = out.Bytes();
    EXPECT_FALSE(b.size() >= 2 && b[b.size() - 2] == 0xFF && b[b.size() - 1] == 0xD9);
}

TEST(JpegReader, StartIsSearchedWithin150Bytes)
{
    const auto jpeg = SmallJpeg();
    for (int offset : {149, 150}) {
        std::vector<uint8_t> bytes(offset, 0x00);
        bytes.insert(bytes.end(), jpeg.begin(), jpeg.end());
        TImageBuffer img;
        TIOParams p;
        bool aborted = false;
        int32_t rows = Decode(bytes, img, p, aborted);
        EXPECT_EQ(rows, offset == 149 ? 8 : 0);
        EXPECT_EQ(aborted, offset == 150);
    }
}

TEST(JpegReader, ProgressRowsAndCutFiles)
{
    TImageBuffer three(8, 3, pf24RGB);
    TIOParams wp;
    const auto f3 = Encode(three, wp);
    TImageBuffer img;
    TIOParams p;
    bool aborted = false;
    std::vector<int> progress;
    Decode(f3, img, p, aborted, {}, &progress);
    EXPECT_EQ(progress, (std::vector<int>{33, 66, 100}));

    TImageBuffer big(64, 200, pf24RGB);
    FillPattern(big, 9);
    const auto full = Encode(big, wp);
    progress.clear();
    Decode(full, img, p, aborted, {}, &progress);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);

    std::vector<uint8_t> cut(full.begin(), full.begin() + full.size() * 2 / 3);
    aborted = false;
    EXPECT_FALSE(p.JpegPictureDamaged);  // from the whole file's decode
    EXPECT_EQ(Decode(cut, img, p, aborted), 200);
    EXPECT_FALSE(aborted);
    EXPECT_GE(p.JpegWarningCount, 1);
    EXPECT_TRUE(p.JpegPictureDamaged);
    EXPECT_EQ(img.Height(), 200);
}

TEST(JpegReader, DensityUnitsAndScale)
{
    TImageBuffer img(4000 / 8, 3000 / 8, pf24RGB);
    TIOParams wp;
    auto bytes = Encode(img, wp);
    bytes[13] = 2;                   // dots per centimetre
    bytes[14] = 0; bytes[15] = 28;
    bytes[16] = 0; bytes[17] = 28;
    TImageBuffer out;
    TIOParams p;
    bool aborted = false;
    Decode(bytes, out, p, aborted);
    EXPECT_EQ(p.HorizontalDpi, 71);
    EXPECT_EQ(p.VerticalDpi, 71);

    p.JpegScale = 0;
    p.ImageWidth = 500 / 8 + 1;  // one over a quarter of 500: the denominator must be 4
    p.ImageHeight = 1;
    Decode(bytes, out, p, aborted);
    EXPECT_EQ(p.JpegScaleUsed, 4);
    EXPECT_EQ(out.Width(), 125);

    TJpegReadOptions headerOnly;
    headerOnly.HeaderOnly = true;
    TImageBuffer untouched(3, 3, pf8g);
    p.JpegScale = 2;
    Decode(bytes, untouched, p, aborted, headerOnly);
    EXPECT_EQ(untouched.Width(), 3);
    EXPECT_EQ(p.ImageWidth, 500);
}

// A damaged JFIF header with one density axis gives it for both, in every unit; a unit JFIF does not
// define gives no resolution, never the one of the photo read before into the same parameters.
TEST(JpegReader, OneDensityAxisStandsForBoth)
{
    TImageBuffer img(16, 16, pf24RGB);
    TIOParams wp;
    const auto encoded = Encode(img, wp);
    struct Case {
        uint8_t unit;
        uint16_t x, y;
        int32_t dpi;
    } cases[] = {{1, 0, 72, 72}, {1, 96, 0, 96}, {2, 0, 28, 71},
                 {1, 0, 0, 0},  // neither: the load puts the default
                 {3, 72, 72, 0}, {0xFF, 96, 96, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.unit) << " " << c.x << " x " << c.y);
        auto bytes = encoded;
        bytes[13] = c.unit;
        bytes[14] = uint8_t(c.x >> 8), bytes[15] = uint8_t(c.x);
        bytes[16] = uint8_t(c.y >> 8), bytes[17] = uint8_t(c.y);
        TImageBuffer out;
        TIOParams p;
        p.SetResolution(480);  // as the photo before left them
        bool aborted = false;
        Decode(bytes, out, p, aborted);
        EXPECT_EQ(p.HorizontalDpi, c.dpi);
        EXPECT_EQ(p.VerticalDpi, c.dpi);
    }
}

TEST(JpegReader, LimitsRefuseThePictureAndBoundItsThumbnail)
{
    TIOParams exif;
    exif.ExifThumbnail = std::make_unique<TImageBuffer>(40, 30, pf24RGB);
    FillPattern(*exif.ExifThumbnail, 3);
    const std::vector<uint8_t> block = BuildExifBlock(exif, TJpegThumbnailCodec());
    TImageBuffer img(32, 16, pf24RGB);  // 512 pixels, the thumbnail 1200
    FillPattern(img, 5);
    TIOParams p;
    p.JpegProgressive = true;
    p.JpegMarkers.Add(0xE1, block.data(), static_cast<uint16_t>(block.size()));
    const auto bytes = Encode(img, p);

    struct Case {
        int64_t pixels;
        int scans;
        bool aborted;
        int32_t thumbnailWidth;
    } cases[] = {
        {400000000, 1000, false, 40}, {1200, 1000, false, 40}, {512, 1000, false, 0},
        {511, 1000, true, 0},         {1200, 1, true, 40},
    };
    for (const Case& c : cases) {
        TImageBuffer out;
        TIOParams params;
        bool aborted = false;
        TJpegReadOptions options;
        options.Limits.MaxDecodePixels = c.pixels;
        options.Limits.MaxProgressiveScans = c.scans;
        Decode(bytes, out, params, aborted, options);
        EXPECT_EQ(aborted, c.aborted) << c.pixels << " " << c.scans;
        ASSERT_TRUE(params.ExifThumbnail);
        EXPECT_EQ(params.ExifThumbnail->Width(), c.thumbnailWidth) << c.pixels << " " << c.scans;
    }
}

TEST(JpegReader, ThumbnailLargerThanAnExifSegmentCanHoldIsDroppedAndThePhotoKept)
{
    struct Case {
        int32_t width, height;     // the thumbnail as encoded
        int32_t declared;          // 0, or the side its frame is patched to claim
        int32_t orientation;
        int32_t keptWidth;         // 0: dropped
    } cases[] = {
        {1024, 1024, 0, 1, 1024}, {1024, 1025, 0, 1, 0}, {40, 30, 20000, 1, 0}, {40, 30, 20000, 6, 0},
    };
    for (const Case& c : cases) {
        TIOParams exif;
        exif.ExifThumbnail = std::make_unique<TImageBuffer>(c.width, c.height, pf24RGB);
        exif.ExifThumbnail->Fill(0x00808080);
        exif.TiffOrientation = c.orientation;
        std::vector<uint8_t> block = BuildExifBlock(exif, TJpegThumbnailCodec());
        ASSERT_LE(block.size(), 65533u);
        if (c.declared) {
            const uint8_t sof[] = {0xFF, 0xC0};
            auto at = std::search(block.begin(), block.end(), std::begin(sof), std::end(sof));
            ASSERT_NE(at, block.end());
            at[5] = at[7] = static_cast<uint8_t>(c.declared >> 8);
            at[6] = at[8] = static_cast<uint8_t>(c.declared);
        }
        TImageBuffer photo(32, 16, pf24RGB);
        FillPattern(photo, 5);
        TIOParams p;
        p.JpegMarkers.Add(0xE1, block.data(), static_cast<uint16_t>(block.size()));
        const auto bytes = Encode(photo, p);

        TImageBuffer out;
        TIOParams params;
        bool aborted = false;
        Decode(bytes, out, params, aborted);
        EXPECT_FALSE(aborted) << c.width << "x" << c.height << " declared " << c.declared;
        EXPECT_EQ(out.Width(), 32);
        EXPECT_TRUE(params.HasExifData);
        ASSERT_TRUE(params.ExifThumbnail);
        EXPECT_EQ(params.ExifThumbnail->Width(), c.keptWidth) << c.width << "x" << c.height << " declared " << c.declared;
    }
}

TEST(JpegReader, CostIsReadFromTheHeader)
{
    TImageBuffer img(20, 12, pf24RGB);
    FillPattern(img, 2);
    for (bool progressive : {false, true}) {
        TIOParams wp;
        wp.JpegColorSpace = jcGrayScale;
        wp.JpegProgressive = progressive;
        const auto bytes = Encode(img, wp);
        TImageBuffer out;
        TIOParams p;
        bool aborted = false;
        TJpegCost cost;
        TJpegReadOptions options;
        options.HeaderOnly = true;
        options.Cost = &cost;
        Decode(bytes, out, p, aborted, options);
        EXPECT_EQ(cost.Width, 20);
        EXPECT_EQ(cost.Height, 12);
        EXPECT_EQ(cost.Components, 1);
        EXPECT_EQ(cost.Blocks, 3 * 2);
        EXPECT_EQ(cost.WholeCoefficients, progressive);
        EXPECT_EQ(cost.CoefficientBytes(), progressive ? 6 * 64 * 2 : 0);
        EXPECT_EQ(cost.DataBytes, static_cast<int64_t>(bytes.size()));
    }
}

TEST(JpegReader, FrameThatItsDataCannotFillIsRefused)
{
    // A 16 x 16 gray file whose frame is made to claim a larger picture: it stays acceptable as a
    // cut-off file while its bits are at least its blocks.
    TImageBuffer img(16, 16, pf24RGB);
    FillPattern(img, 3);
    TIOParams wp;
    wp.JpegColorSpace = jcGrayScale;
    const auto small = Encode(img, wp);
    const int64_t bits = static_cast<int64_t>(small.size()) * 8;
    int32_t side = 8;
    while (static_cast<int64_t>((side + 8 + 7) / 8) * ((side + 8 + 7) / 8) <= bits) side += 8;
    for (int32_t declared : {side, side + 8}) {
        std::vector<uint8_t> bytes = small;
        const uint8_t sof[] = {0xFF, 0xC0};
        auto at = std::search(bytes.begin(), bytes.end(), std::begin(sof), std::end(sof));
        ASSERT_NE(at, bytes.end());
        at[5] = at[7] = static_cast<uint8_t>(declared >> 8);
        at[6] = at[8] = static_cast<uint8_t>(declared);
        TImageBuffer out;
        TIOParams p;
        bool aborted = false;
        const int32_t rows = Decode(bytes, out, p, aborted);
        const bool fits = declared == side;
        EXPECT_EQ(aborted, !fits) << declared;
        EXPECT_EQ(rows, fits ? declared : 0) << declared;
        EXPECT_EQ(out.Width(), fits ? declared : 0) << declared;
    }
}

TEST(JpegReader, ScansAndMemoryWithinTheLimits)
{
    TImageBuffer img(64, 48, pf24RGB);
    FillPattern(img, 6);
    TIOParams wp;
    wp.JpegProgressive = true;  // libjpeg's usual script: each block passed over several times
    const auto progressive = Encode(img, wp);
    wp.JpegProgressive = false;
    const auto baseline = Encode(img, wp);
    TJpegCost cost;
    {
        TImageBuffer none;
        TIOParams p;
        bool aborted = false;
        TJpegReadOptions header;
        header.HeaderOnly = true;
        header.Cost = &cost;
        Decode(progressive, none, p, aborted, header);
    }
    const int64_t coefficients = cost.CoefficientBytes(), picture = 64 * 48 * 3;
    ASSERT_GT(coefficients, 0);
    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
        int scansPerBlock;
        int64_t memory;
        bool aborted;
    } cases[] = {
        {"usual scans", &progressive, 128, 0, false},
        {"too few passes allowed", &progressive, 2, 0, true},
        {"no bound on passes", &progressive, 0, 0, false},
        {"coefficients and picture fit", &progressive, 128, coefficients + picture, false},
        {"picture one byte over", &progressive, 128, coefficients + picture - 1, true},
        {"coefficients over", &progressive, 128, coefficients - 1, true},
        {"baseline holds no coefficients", &baseline, 128, picture, false},
        {"baseline picture over", &baseline, 128, picture - 1, true},
    };
    for (const Case& c : cases) {
        TImageBuffer out;
        TIOParams p;
        bool aborted = false;
        TJpegReadOptions options;
        options.Limits.MaxScansPerBlock = c.scansPerBlock;
        options.Limits.MaxDecodeMemory = c.memory;
        const int32_t rows = Decode(*c.bytes, out, p, aborted, options);
        EXPECT_EQ(aborted, c.aborted) << c.name;
        EXPECT_EQ(rows, c.aborted ? 0 : 48) << c.name;
    }
}

TEST(JpegReader, CancelStopsTheReadBetweenRowsAndScans)
{
    TImageBuffer img(64, 200, pf24RGB);
    FillPattern(img, 8);
    for (bool progressive : {false, true}) {
        TIOParams wp;
        wp.JpegProgressive = progressive;
        const auto bytes = Encode(img, wp);
        for (int at : {0, 50}) {
            std::atomic<bool> cancel{at == 0};
            TMemoryStream in(bytes);
            TImageBuffer out;
            TIOParams p;
            bool aborted = false;
            TProgressContext ctx;
            ctx.AbortFlag = &aborted;
            ctx.Callback = [&](int percent) { if (percent >= at) cancel = true; };
            TJpegReadOptions options;
            options.Cancel = &cancel;
            const int32_t rows = ReadJpegStream(in, nullptr, out, p, ctx, options);
            EXPECT_TRUE(aborted) << progressive << " " << at;
            EXPECT_LT(rows, 200) << progressive << " " << at;
            if (at == 0) {
                EXPECT_EQ(rows, 0) << progressive;
            }
        }
    }
}

TEST(JpegReader, ReducedDecodeKeepsTheStoredSizeInTheParameters)
{
    TImageBuffer img(500, 375, pf24RGB);
    FillPattern(img, 1);
    TIOParams wp;
    const auto bytes = Encode(img, wp);
    struct Case {
        int32_t minWidth;  // the reduction must keep at least this width
        int32_t width, height, scale;
    } cases[] = {{1, 63, 47, 8}, {63, 63, 47, 8}, {64, 125, 94, 4}, {126, 250, 188, 2}, {251, 500, 375, 1}};
    for (const Case& c : cases) {
        for (bool streamed : {false, true}) {
            TImageBuffer out;
            TIOParams p;
            bool aborted = false;
            int32_t seenWidth = 0, seenHeight = 0;
            TJpegReadOptions options;
            options.ScaleKeeps = [&](int32_t w, int32_t) { return w >= c.minWidth; };
            if (streamed)
                options.RowConsumer = [&](int32_t w, int32_t h, const std::function<const uint8_t*(int32_t)>& rowAt) {
                    seenWidth = w;
                    seenHeight = h;
                    for (int32_t y = 0; y < h; ++y) rowAt(y);
                    return true;
                };
            EXPECT_EQ(Decode(bytes, out, p, aborted, options), c.height) << c.minWidth;
            EXPECT_FALSE(aborted);
            EXPECT_EQ(streamed ? seenWidth : out.Width(), c.width) << c.minWidth;
            EXPECT_EQ(streamed ? seenHeight : out.Height(), c.height) << c.minWidth;
            EXPECT_EQ(p.ImageWidth, 500);
            EXPECT_EQ(p.ImageHeight, 375);
            EXPECT_EQ(p.JpegScaleUsed, c.scale);
        }
    }
}

TEST(JpegReader, GrayAndRgbFilesFillTheBufferBlueGreenRed)
{
    TImageBuffer src(8, 8, pf24RGB);
    src.Fill(0x00204080);  // red 0x80, green 0x40, blue 0x20
    for (TJpegColorSpace space : {jcYCbCr, jcRGB}) {
        TIOParams wp;
        wp.JpegColorSpace = space;
        wp.JpegQuality = 100;
        TImageBuffer out;
        TIOParams p;
        bool aborted = false;
        Decode(Encode(src, wp), out, p, aborted);
        EXPECT_EQ(p.JpegColorSpace, space);
        EXPECT_NEAR(out.Row(3)[0], 0x20, 2);
        EXPECT_NEAR(out.Row(3)[2], 0x80, 2);
    }
    TIOParams gp;
    gp.JpegColorSpace = jcGrayScale;
    const auto gray = Encode(src, gp);
    TImageBuffer out;
    TIOParams p;
    bool aborted = false;
    Decode(gray, out, p, aborted);
    EXPECT_EQ(out.PixelFormat(), pf24RGB);
    EXPECT_EQ(p.SamplesPerPixel, 1);
    EXPECT_EQ(out.Row(2)[0], out.Row(2)[1]);
    p.NativePixelFormat = true;
    TJpegReadOptions native;
    native.KeepNativeFormat = true;
    Decode(gray, out, p, aborted, native);
    EXPECT_EQ(out.PixelFormat(), pf8g);
}

TEST(CmykColour, FormulasWithoutColourManagement)
{
    const uint8_t white[4] = {255, 255, 255, 255}, black[4] = {10, 200, 30, 0};
    uint8_t bgr[3];
    CmykToBgrFormula(white, bgr, 1);
    EXPECT_EQ(bgr[0] + bgr[1] + bgr[2], 3 * 255);
    CmykToBgrFormula(black, bgr, 1);
    EXPECT_EQ(bgr[0] + bgr[1] + bgr[2], 0);
    const uint8_t px[3] = {0, 128, 255};  // blue 0, green 128, red 255
    uint8_t cmyk[4];
    BgrToCmykFormula(px, cmyk, 1);
    EXPECT_EQ(cmyk[0], 255);
    EXPECT_EQ(cmyk[1], 128);
    EXPECT_EQ(cmyk[2], 0);
    EXPECT_EQ(cmyk[3], 255);
    const uint8_t zero[3] = {0, 0, 0};
    BgrToCmykFormula(zero, cmyk, 1);
    EXPECT_EQ(cmyk[3], 1);
}

TEST(CmykColour, BuiltInProfileGivesPlausibleColours)
{
    ASSERT_TRUE(ColorManagementAvailable());
    const uint8_t noInk[4] = {255, 255, 255, 255}, fullK[4] = {255, 255, 255, 0};
    uint8_t bgr[3];
    CmykToBgr(noInk, bgr, 1);
    EXPECT_GT(bgr[0] + bgr[1] + bgr[2], 3 * 220);
    CmykToBgr(fullK, bgr, 1);
    EXPECT_LT(bgr[0] + bgr[1] + bgr[2], 3 * 80);
}

TEST(JpegReader, CmykFileBecomesRgbOrStaysNative)
{
    const auto bytes = ReadFile(TestData("cmyk-adobe.jpg"));
    TImageBuffer out;
    TIOParams p;
    bool aborted = false;
    EXPECT_EQ(Decode(bytes, out, p, aborted), 256);
    EXPECT_FALSE(aborted);
    EXPECT_EQ(out.PixelFormat(), pf24RGB);
    EXPECT_EQ(p.JpegColorSpace, jcCMYK);
    TJpegReadOptions native;
    native.KeepNativeFormat = true;
    Decode(bytes, out, p, aborted, native);
    EXPECT_EQ(out.PixelFormat(), pfCMYK);
}

TEST(JpegReader, RowConsumerSeesTheRowsOfAWholeDecode)
{
    TImageBuffer big(64, 200, pf24RGB);
    FillPattern(big, 9);
    TIOParams wp;
    const auto full = Encode(big, wp);
    const std::vector<uint8_t> cut(full.begin(), full.begin() + full.size() * 2 / 3);
    struct Case { const char* name; std::vector<uint8_t> bytes; } cases[] = {
        {"encoded", full}, {"cut short", cut}, {"gray", ReadFile(TestData("gray-jfif-com.jpg"))},
        {"cmyk", ReadFile(TestData("cmyk-adobe.jpg"))}, {"ycck", ReadFile(TestData("ycck-adobe-exif-xmp.jpg"))},
        {"progressive", ReadFile(Fixture("icc-multichunk-progressive.jpg"))}};
    for (const auto& c : cases) {
        TImageBuffer whole;
        TIOParams wholeParams;
        bool wholeAborted = false;
        std::vector<int> wholeProgress;
        const int32_t wholeRows = Decode(c.bytes, whole, wholeParams, wholeAborted, {}, &wholeProgress);

        // Every third row is asked for; the others are decoded past.
        TImageBuffer untouched(1, 1, pf24RGB);
        TIOParams params;
        bool aborted = false;
        std::vector<int> progress;
        std::vector<std::vector<uint8_t>> got;
        TJpegReadOptions options;
        options.RowConsumer = [&](int32_t w, int32_t h, const std::function<const uint8_t*(int32_t)>& rowAt) {
            for (int32_t y = 0; y < h; y += 3) got.emplace_back(rowAt(y), rowAt(y) + 3 * w);
            return true;
        };
        EXPECT_EQ(Decode(c.bytes, untouched, params, aborted, options, &progress), wholeRows) << c.name;
        EXPECT_EQ(aborted, wholeAborted) << c.name;
        EXPECT_EQ(progress, wholeProgress) << c.name;
        EXPECT_EQ(params.JpegWarningCount, wholeParams.JpegWarningCount) << c.name;
        EXPECT_EQ(params.JpegMarkers.Count(), wholeParams.JpegMarkers.Count()) << c.name;
        EXPECT_EQ(untouched.Width(), 1) << c.name;
        ASSERT_EQ(got.size(), static_cast<size_t>((whole.Height() + 2) / 3)) << c.name;
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(0, std::memcmp(got[i].data(), whole.Row(static_cast<int32_t>(3 * i)), got[i].size())) << c.name << " row " << 3 * i;
    }
}

TEST(JpegReader, RowConsumerThatDeclinesOrIsStoppedLeavesNoHalfPicture)
{
    TImageBuffer big(64, 200, pf24RGB);
    FillPattern(big, 4);
    TIOParams wp;
    const auto bytes = Encode(big, wp);

    TImageBuffer img;
    TIOParams p;
    bool aborted = false;
    TJpegReadOptions declining;
    declining.RowConsumer = [](int32_t, int32_t, const std::function<const uint8_t*(int32_t)>&) { return false; };
    EXPECT_EQ(Decode(bytes, img, p, aborted, declining), 200);
    EXPECT_FALSE(aborted);
    EXPECT_EQ(img.Height(), 200);

    // The caller's stop half way through ends the rows the consumer waits for and fails the file.
    TImageBuffer untouched;
    TProgressContext ctx;
    ctx.AbortFlag = &aborted;
    ctx.Callback = [&](int percent) { if (percent >= 50) aborted = true; };
    int32_t lastRow = -1;
    TJpegReadOptions reading;
    reading.RowConsumer = [&](int32_t, int32_t h, const std::function<const uint8_t*(int32_t)>& rowAt) {
        for (int32_t y = 0; y < h; ++y) {
            rowAt(y);
            lastRow = y;
        }
        return true;
    };
    TMemoryStream in(bytes);
    ReadJpegStream(in, nullptr, untouched, p, ctx, reading);
    EXPECT_TRUE(aborted);
    EXPECT_GE(lastRow, 98);
    EXPECT_LT(lastRow, 199);
    EXPECT_TRUE(untouched.IsEmpty());
}
