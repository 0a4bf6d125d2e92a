#include <gtest/gtest.h>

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

// A red patch beside clear black pixels, halved: resampled weighted by alpha, the edge pixel keeps
// the patch's colour; resampled as it is, the black of the clear pixels darkens it.
TEST(AlphaColour, WeightedResampleKeepsTheEdgeColour)
{
    TImageBuffer b(8, 2, pf24RGB);
    TImageBuffer* a = b.AlphaChannel();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = b.Row(y) + 3 * x;
            const bool red = x >= 3;
            p[0] = 0, p[1] = 0, p[2] = red ? 200 : 0;
            a->Row(y)[x] = red ? 255 : 0;
        }
    a->SetAlphaFull(false);
    TImageBuffer plain;
    plain.Assign(b);
    PremultiplyAlpha(b);
    TImageProc(&b).Resample(4, 1, rfFastLinear);
    UnpremultiplyAlpha(b);
    TImageProc(&plain).Resample(4, 1, rfFastLinear);
    // Pixel 1 covers clear and red source pixels.
    ASSERT_TRUE(b.HasAlphaChannel());
    const int alpha = b.AlphaChannel()->Row(0)[1];
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 255);
    EXPECT_NEAR(b.Row(0)[3 + 2], 200, 1);
    EXPECT_NEAR(plain.Row(0)[3 + 2], 200 * alpha / 255, 1);
    EXPECT_EQ(b.Row(0)[2], 0);  // all clear: nothing to see, no colour
}
