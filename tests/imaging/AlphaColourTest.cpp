#include <gtest/gtest.h>

#include <cstring>

#include "imaging/AlphaColour.h"
#include "imaging/ImageProc.h"

using namespace velorin;

namespace {

// One row of pf24RGB pixels of the given level in every channel, and their alpha values.
void MakeRow(TImageBuffer& b, std::initializer_list<int> levels, std::initializer_list<int> alphas)
{
    b.Allocate(static_cast<int32_t>(levels.size()), 1, pf24RGB);
    int x = 0;
    for (int level : levels) {
        for (int c = 0; c < 3; ++c) b.Row(0)[3 * x + c] = static_cast<uint8_t>(level);
        ++x;
    }
    TImageBuffer* a = b.AlphaChannel();
    x = 0;
    for (int alpha : alphas) a->Row(0)[x++] = static_cast<uint8_t>(alpha);
    a->SetAlphaFull(false);
}

}  // namespace

TEST(AlphaColour, WorkedLevels)
{
    const struct {
        int level, alpha, overWhite, weighted;
    } cases[] = {
        {0, 255, 0, 0},      {0, 0, 255, 0},        {0, 128, 127, 0},  // 255 * 127 / 255
        {100, 51, 224, 20},  // (5100 + 52020) / 255 = 224.0; (5100 + 127) / 255 = 20.5
        {200, 128, 227, 100},  // (25600 + 32385 + 127) / 255 = 227.9; 25727 / 255 = 100.9
        {255, 1, 255, 1},    {37, 255, 37, 37},
    };
    for (const auto& c : cases) {
        const auto level = static_cast<uint8_t>(c.level), alpha = static_cast<uint8_t>(c.alpha);
        EXPECT_EQ(OverWhite(level, alpha), c.overWhite) << c.level << "/" << c.alpha;
        EXPECT_EQ(Premultiplied(level, alpha), c.weighted) << c.level << "/" << c.alpha;
    }
    EXPECT_EQ(Unpremultiplied(100, 128), 199);  // (25500 + 64) / 128 = 199.7
    EXPECT_EQ(Unpremultiplied(20, 51), 100);    // (5100 + 25) / 51 = 100.5
    EXPECT_EQ(Unpremultiplied(9, 0), 0);
    EXPECT_EQ(Unpremultiplied(200, 100), 255);  // more than its alpha allows, after a kernel's overshoot
    for (int level = 0; level < 256; ++level)
        EXPECT_EQ(Unpremultiplied(Premultiplied(static_cast<uint8_t>(level), 255), 255), level);
}

TEST(AlphaColour, OpaqueIsKnownFromTheFlagOrTheValues)
{
    TImageBuffer none(4, 1, pf24RGB);
    EXPECT_TRUE(AllOpaque(none));
    TImageBuffer b;
    MakeRow(b, {1, 2, 3}, {255, 255, 255});
    EXPECT_TRUE(AllOpaque(b));
    EXPECT_TRUE(b.AlphaChannel()->AlphaFull());
    MakeRow(b, {1, 2, 3}, {255, 254, 255});
    EXPECT_FALSE(AllOpaque(b));
    EXPECT_FALSE(b.AlphaChannel()->AlphaFull());
}

TEST(AlphaColour, LaidOverWhiteLosesTheChannel)
{
    TImageBuffer b;
    MakeRow(b, {0, 100, 40}, {0, 51, 255});
    LayOverWhite(b);
    EXPECT_FALSE(b.HasAlphaChannel());
    EXPECT_EQ(b.Row(0)[0], 255);
    EXPECT_EQ(b.Row(0)[3], 224);
    EXPECT_EQ(b.Row(0)[8], 40);
    // An opaque channel is only dropped; a gray picture is laid over white as it is.
    MakeRow(b, {7, 8}, {255, 255});
    LayOverWhite(b);
    EXPECT_FALSE(b.HasAlphaChannel());
    EXPECT_EQ(b.Row(0)[3], 8);
    TImageBuffer gray(2, 1, pf8g);
    gray.Fill(0);
    gray.AlphaChannel()->Row(0)[1] = 0;
    gray.AlphaChannel()->SetAlphaFull(false);
    LayOverWhite(gray);
    EXPECT_EQ(gray.PixelFormat(), pf8g);
    EXPECT_EQ(gray.Row(0)[0], 0);
    EXPECT_EQ(gray.Row(0)[1], 255);
}

// A red patch beside clear black pixels, shrunk: resampled weighted by alpha, every edge pixel
// that shows more than a trace keeps the patch's colour, by each filter family; resampled as it is, the
// black of the clear pixels darkens it.
TEST(AlphaColour, WeightedResampleKeepsTheEdgeColour)
{
    for (TResampleFilter filter : {rfFastLinear, rfBilinear, rfBicubic, rfLanczos3}) {
        SCOPED_TRACE(static_cast<int>(filter));
        TImageBuffer b(24, 6, pf24RGB);
        TImageBuffer* a = b.AlphaChannel();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 24; ++x) {
                uint8_t* p = b.Row(y) + 3 * x;
                const bool red = x >= 9;
                p[0] = 0, p[1] = 0, p[2] = red ? 200 : 0;
                a->Row(y)[x] = red ? 255 : 0;
            }
        a->SetAlphaFull(false);
        TImageBuffer plain;
        plain.Assign(b);
        TImageProc proc(&b);
        ResampleWeightedByAlpha(proc, 10, 3, filter);
        TImageProc(&plain).Resample(10, 3, filter);
        ASSERT_EQ(b.Width(), 10);
        ASSERT_TRUE(b.HasAlphaChannel());
        bool edge = false;
        for (int x = 0; x < 10; ++x) {
            const int alpha = b.AlphaChannel()->Row(1)[x];
            if (alpha == 0) {
                EXPECT_EQ(b.Row(1)[3 * x + 2], 0) << x;  // nothing to see, no colour
            }
            // Nearly clear pixels keep only a few levels of their colour; Lanczos rings a little.
            if (alpha < 32) continue;
            EXPECT_NEAR(b.Row(1)[3 * x + 2], 200, 6) << x << " alpha " << alpha;
            if (alpha < 200) {
                edge = true;
                EXPECT_LT(plain.Row(1)[3 * x + 2], 190) << x;
            }
        }
        EXPECT_TRUE(edge);
    }
}

TEST(AlphaColour, AnOpaquePictureIsResampledAsItIs)
{
    TImageBuffer b(24, 6, pf24RGB), plain(24, 6, pf24RGB);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 72; ++x) b.Row(y)[x] = plain.Row(y)[x] = static_cast<uint8_t>(x * 3 + y * 11);
    b.AlphaChannel();
    TImageProc proc(&b);
    ResampleWeightedByAlpha(proc, 10, 3, rfLanczos3);
    TImageProc(&plain).Resample(10, 3, rfLanczos3);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(0, std::memcmp(b.Row(y), plain.Row(y), 30));
    EXPECT_TRUE(b.HasAlphaChannel());
}
