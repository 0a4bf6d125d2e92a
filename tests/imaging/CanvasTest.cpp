#include <gtest/gtest.h>

#include "imaging/CentredCanvas.h"
#include "imaging/ImageProc.h"

using namespace velorin;

namespace {

// pfCMYK holds four bytes per pixel: enough to write each pixel's own coordinates into it.
void MakeCoordinateImage(TImageBuffer& b, int w, int h)
{
    b.Allocate(w, h, pfCMYK);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.Row(y) + 4 * x;
            p[0] = uint8_t(x); p[1] = uint8_t(x >> 8); p[2] = uint8_t(y); p[3] = uint8_t(y >> 8);
        }
}
int X(TImageBuffer& b, int x, int y) { const uint8_t* p = b.Row(y) + 4 * x; return p[0] | p[1] << 8; }
int Y(TImageBuffer& b, int x, int y) { const uint8_t* p = b.Row(y) + 4 * x; return p[2] | p[3] << 8; }

}  // namespace

TEST(CentredCrop, KeepsTheCentralPixelsWithOddSurplusCutRightAndBottom)
{
    struct Case { int W, H, w, h, firstX, firstY; } cases[] = {
        {101, 100, 100, 100, 0, 0}, {103, 100, 100, 100, 1, 0}, {4000, 3000, 1600, 1200, 1200, 900}};
    for (auto c : cases) {
        TImageBuffer img;
        MakeCoordinateImage(img, c.W, c.H);
        TImageProc(&img).ImageResize(c.w, c.h, haCenter, vaCenter, 255);
        ASSERT_EQ(img.Width(), c.w);
        ASSERT_EQ(img.Height(), c.h);
        EXPECT_EQ(X(img, 0, 0), c.firstX);
        EXPECT_EQ(Y(img, 0, 0), c.firstY);
        EXPECT_EQ(X(img, c.w - 1, c.h - 1), c.firstX + c.w - 1);
        EXPECT_EQ(Y(img, c.w - 1, c.h - 1), c.firstY + c.h - 1);
        EXPECT_FALSE(img.HasAlphaChannel());
    }
}

TEST(CanvasResize, ExtendingCentresTheOldContent)
{
    for (int w : {102, 101}) {
        TImageBuffer img(100, 100, pf8g);
        img.Fill(50);
        TImageProc proc(&img);
        proc.Background = 9;
        proc.ImageResize(w, 100, haCenter, vaCenter, 255);
        ASSERT_EQ(img.Width(), w);
        EXPECT_EQ(img.Row(10)[0], w == 102 ? 9 : 50);
        EXPECT_EQ(img.Row(10)[w - 1], 9);
        EXPECT_EQ(img.Row(10)[w - 2], 50);
    }
}

TEST(CanvasResize, TransparentFillCreatesAlpha)
{
    TImageBuffer img(4, 4, pf24RGB);
    TImageProc(&img).ImageResize(6, 4, haLeft, vaTop, 0);
    ASSERT_TRUE(img.HasAlphaChannel());
    EXPECT_EQ(img.AlphaChannel()->Row(0)[3], 255);
    EXPECT_EQ(img.AlphaChannel()->Row(0)[5], 0);
}

TEST(CanvasResize, SameSizeDoesNothingAndTinyImageIsClearedFirst)
{
    TImageBuffer img(10, 10, pf24RGB);
    TImageProc proc(&img);
    proc.AutoUndo = true;
    proc.ImageResize(10, 10, haCenter, vaCenter, 255);
    EXPECT_EQ(proc.UndoCount(), 0);

    TImageBuffer dot(1, 1, pf8g);
    dot.Row(0)[0] = 200;
    TImageProc p2(&dot);
    p2.Background = 30;
    p2.AutoUndo = true;
    p2.UndoLimit = 5;
    p2.ImageResize(3, 1, haLeft, vaTop, 255);
    EXPECT_EQ(dot.Row(0)[0], 30);
    ASSERT_EQ(p2.UndoCount(), 2);
    EXPECT_EQ(p2.UndoCaption(0), "ImageResize 3,1");
    EXPECT_EQ(p2.UndoCaption(1), "Clear");
}

TEST(CentredCanvas, PadsWithTheColourAroundTheCentre)
{
    // 2 x 2 onto 5 x 3: one column left of it ((5 - 2) div 2), two right, no row above, one below.
    TImageBuffer img(2, 2, pf24RGB);
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 6; ++i) img.Row(y)[i] = static_cast<uint8_t>(200 + 10 * y + i);
    CentredCanvas(img, 5, 3, 0x102030);
    ASSERT_EQ(5, img.Width());
    ASSERT_EQ(3, img.Height());
    const uint8_t pad[3] = {0x30, 0x20, 0x10};  // blue, green, red bytes
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c) {
                const bool inside = y < 2 && x >= 1 && x <= 2;
                const int expected = inside ? 200 + 10 * y + 3 * (x - 1) + c : pad[c];
                EXPECT_EQ(expected, img.Row(y)[3 * x + c]) << x << "," << y << " channel " << c;
            }
}

TEST(CentredCanvas, CutsTheCentreAndKeepsASinglePixel)
{
    TImageBuffer img;
    MakeCoordinateImage(img, 103, 100);
    CentredCanvas(img, 100, 98, 0);
    EXPECT_EQ(1, X(img, 0, 0));
    EXPECT_EQ(1, Y(img, 0, 0));

    TImageBuffer dot(1, 1, pf24RGB);
    dot.Row(0)[0] = 7, dot.Row(0)[1] = 8, dot.Row(0)[2] = 9;
    CentredCanvas(dot, 3, 3, 0xFFFFFF);
    EXPECT_EQ(7, dot.Row(1)[3]);
    EXPECT_EQ(9, dot.Row(1)[5]);
    EXPECT_EQ(255, dot.Row(0)[0]);
    EXPECT_EQ(255, dot.Row(2)[8]);
}
