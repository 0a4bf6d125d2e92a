#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "imaging/ExactMath.h"
#include "imaging/ImageBuffer.h"
#include "TestImages.h"

using namespace velorin;

TEST(ExactMath, RoundHalfEvenAndFloorDiv)
{
    EXPECT_EQ(RoundHalfEven(112.5), 112);
    EXPECT_EQ(RoundHalfEven(113.5), 114);
    EXPECT_EQ(RoundHalfEven(227.5), 228);
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(-2.6), -3);
    EXPECT_EQ(FloorDiv(-1, 256), -1);
    EXPECT_EQ(FloorDiv(255, 256), 0);
}

TEST(ExactMath, ClampedRoundingIsRoundHalfEvenClamped)
{
    // Halves on either side of even and odd, the edges of the range, far outside it.
    for (const double v : {-1e300, -3.5, -1.0, -0.5, -0.49, -0.0, 0.0, 0.5, 1.5, 2.5, 112.5, 113.5, 227.5, 254.5,
                           254.51, 255.0, 255.49, 255.5, 256.0, 256.5, 1e17, 1e300, 65534.5, 65535.49, 65535.5, 1.0 / 3.0})
        for (const int64_t top : {int64_t{255}, int64_t{65535}})
            EXPECT_EQ(RoundHalfEvenClamped(v, top), std::clamp<int64_t>(RoundHalfEven(std::clamp(v, -2.0, 1e6)), 0, top))
                << v << " to " << top;
    for (int n = -600; n <= 600000; ++n) {
        const double v = n / 1024.0;
        ASSERT_EQ(RoundHalfEvenClamped(v, 255), std::clamp<int64_t>(RoundHalfEven(v), 0, 255)) << v;
    }
}

TEST(ExactMath, DividerTruncatesLikeDivisionForEverySumOfABox)
{
    // Every sum a box of up to 600 pixels can make; for wider boxes, up to the widest the
    // multiplication is used for, the sums beside every multiple of the divisor; then divisors too
    // large for it, which must divide.
    for (uint32_t d = 1; d <= 600; ++d) {
        const TExactDivider divide(d, 255 * d);
        for (uint32_t n = 0; n <= 255 * d; ++n) ASSERT_EQ(divide(n), n / d) << n << " / " << d;
    }
    for (uint32_t d = 601; d <= 131000; d = d * 9 / 8 + 1) {
        const TExactDivider divide(d, 255 * d);
        for (uint32_t q = 0; q <= 255; ++q)
            for (uint32_t n : {q * d, q * d + d - 1}) {
                if (n > 255 * d) continue;
                ASSERT_EQ(divide(n), n / d) << n << " / " << d;
            }
    }
    for (uint32_t d : {131072u, 400000u, 4000000u}) {
        const TExactDivider divide(d, 255 * d);
        for (uint32_t n : {0u, d - 1, d, 255 * d - 1, 255 * d}) ASSERT_EQ(divide(n), n / d) << n << " / " << d;
    }
}

TEST(ImageBuffer, RowLengthPadsToFourBytes)
{
    struct Case { int w; TPixelFormat f; int len; } cases[] = {
        {1, pf24RGB, 4}, {3, pf24RGB, 12}, {5, pf1g, 4}, {33, pf1g, 8}, {2, pfRGB48, 12}, {3, pf8g, 4}};
    for (auto c : cases) EXPECT_EQ(TImageBuffer::RowLengthFor(c.w, c.f), c.len) << c.w;
}

TEST(ImageBuffer, AllocateRejectsEmptySizes)
{
    TImageBuffer b(4, 4, pf24RGB);
    EXPECT_FALSE(b.Allocate(0, 10, pf24RGB));
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_FALSE(b.Allocate(10, 10, pfNone));
}

TEST(ImageBuffer, OneMemoryBlockStoresRowsBottomUp)
{
    TImageBuffer b(7, 5, pf24RGB);
    ASSERT_EQ(b.Location(), slInMemory);
    EXPECT_EQ(b.Row(0), b.Row(4) + 4 * b.RowLength());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b.Row(4)) % 64, 0u);
}

TEST(ImageBuffer, SizeEqualToThresholdGoesToTempFile)
{
    TImageBuffer b;
    b.SetFileStoreThreshold(4 * 10);  // a 1-pixel-wide pf24RGB row is 4 bytes
    ASSERT_TRUE(b.Allocate(1, 10, pf24RGB));
    EXPECT_EQ(b.Location(), slTempFile);
    TImageBuffer c;
    c.SetFileStoreThreshold(41);
    ASSERT_TRUE(c.Allocate(1, 10, pf24RGB));
    EXPECT_EQ(c.Location(), slInMemory);
}

TEST(ImageBuffer, TempFileStoreKeepsPixelsThroughOperations)
{
    TImageBuffer file;
    file.SetFileStoreThreshold(16);
    ASSERT_TRUE(file.Allocate(40, 30, pf24RGB));
    ASSERT_EQ(file.Location(), slTempFile);
    TImageBuffer mem(40, 30, pf24RGB);
    test::FillPattern(mem, 7);
    file.Assign(mem);
    ASSERT_EQ(file.Location(), slTempFile);
    file.FillRect(5, 5, 9, 9, 0x0000FF);
    mem.FillRect(5, 5, 9, 9, 0x0000FF);
    file.SetWidth(20);
    mem.SetWidth(20);
    TImageBuffer back;
    back.Assign(file);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(back.Row(y)[x], mem.Row(y)[x]) << x << "," << y;
    EXPECT_EQ(back.Row(6)[3 * 6 + 2], 0xFF);
}

TEST(ImageBuffer, FillSetsAlphaFullOnlyForTheLargestValue)
{
    TImageBuffer b(3, 3, pf8g);
    b.Fill(255);
    EXPECT_TRUE(b.AlphaFull());
    b.Fill(254);
    EXPECT_FALSE(b.AlphaFull());
    TImageBuffer c(2, 2, pf24RGB);
    c.Fill(0x00FFFFFF);
    EXPECT_TRUE(c.AlphaFull());
    c.Fill(0x0000FF00);  // green: stored blue, green, red
    EXPECT_FALSE(c.AlphaFull());
    EXPECT_EQ(c.Row(0)[0], 0);
    EXPECT_EQ(c.Row(0)[1], 0xFF);
    EXPECT_EQ(c.Row(0)[2], 0);
}

TEST(ImageBuffer, FillRectClipsToImage)
{
    TImageBuffer b(10, 10, pf8g);
    b.Fill(0);
    b.FillRect(-5, -5, 1000, 1000, 9);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(b.Row(y)[x], 9);
}

TEST(ImageBuffer, AssignWithoutAlphaDropsTargetAlpha)
{
    TImageBuffer src(4, 4, pf24RGB), dst(4, 4, pf24RGB);
    dst.AlphaChannel();
    ASSERT_TRUE(dst.HasAlphaChannel());
    dst.Assign(src);
    EXPECT_FALSE(dst.HasAlphaChannel());
    src.AlphaChannel()->Fill(7);
    dst.Assign(src);
    ASSERT_TRUE(dst.HasAlphaChannel());
    EXPECT_EQ(dst.AlphaChannel()->Row(3)[3], 7);
}

TEST(ImageBuffer, SetWidthNarrowsImageAndAlphaKeepingLeftColumns)
{
    TImageBuffer b(6, 2, pf8g);
    for (int x = 0; x < 6; ++x) b.Row(0)[x] = b.Row(1)[x] = static_cast<uint8_t>(x);
    TImageBuffer* a = b.AlphaChannel();
    for (int x = 0; x < 6; ++x) a->Row(0)[x] = static_cast<uint8_t>(100 + x);
    b.SetWidth(3);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.AlphaChannel()->Width(), 3);
    EXPECT_EQ(b.Row(1)[2], 2);
    EXPECT_EQ(b.AlphaChannel()->Row(0)[2], 102);
}

TEST(ImageBuffer, PlatformStoreRejectsFormatsItCannotHold)
{
    TImageBuffer b;
    b.SetLocation(slPlatformBitmap);
    try {
        b.Allocate(2, 2, pfCMYK);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "pfCMYK pixel format not allowed when Location=slPlatformBitmap. Please set "
                     "TImageView.LegacyBitmap=false.");
    }
    EXPECT_TRUE(b.Allocate(3, 2, pfGray16));
    EXPECT_EQ(b.PixelFormat(), pf8g);
    EXPECT_EQ(b.Row(1), b.Row(0) + b.RowLength());  // top-down raster
}

TEST(ImageBuffer, ConversionsToRgb)
{
    TImageBuffer bits(9, 1, pf1g);
    bits.Row(0)[0] = 0x80;
    bits.Row(0)[1] = 0x80;  // pixels 0 and 8 set
    bits.SetPixelFormat(pf24RGB);
    EXPECT_EQ(test::FirstChannel(bits), (std::vector<int>{255, 0, 0, 0, 0, 0, 0, 0, 255}));

    TImageBuffer pal(2, 1, pf8p);
    pal.Palette()[3] = 1; pal.Palette()[4] = 2; pal.Palette()[5] = 3;
    pal.Row(0)[0] = 1;
    pal.SetPixelFormat(pf24RGB);
    EXPECT_EQ(pal.Row(0)[0], 1);
    EXPECT_EQ(pal.Row(0)[2], 3);

    TImageBuffer gray(1, 1, pf8g);
    gray.Row(0)[0] = 77;
    gray.SetPixelFormat(pf24RGB);
    EXPECT_EQ(gray.Row(0)[0], 77);
    EXPECT_EQ(gray.Row(0)[1], 77);
    EXPECT_EQ(gray.Row(0)[2], 77);
}

TEST(ImageBuffer, RemoveAlphaChannelBlendsTowardsColourRoundingDown)
{
    TImageBuffer b(1, 1, pf24RGB);
    b.Row(0)[0] = 0; b.Row(0)[1] = 100; b.Row(0)[2] = 255;
    b.AlphaChannel()->Row(0)[0] = 128;
    b.RemoveAlphaChannel(true, 0x00FFFFFF);  // white
    EXPECT_FALSE(b.HasAlphaChannel());
    // 255 + ((0 - 255) * 128) / 256 rounded towards minus infinity = 255 - 128 = 127
    EXPECT_EQ(b.Row(0)[0], 127);
    EXPECT_EQ(b.Row(0)[1], 255 + FloorDiv((100 - 255) * 128, 256));
    EXPECT_EQ(b.Row(0)[2], 255);
}
