/*
 * Runs OutputGeometry over photo sizes and size rules and compares the three sizes it returns:
 * what the photo is scaled to, what is kept of that after cutting, and the canvas it ends on.
 * Small builders make one TSizeRule for each row, so a row reads as photo, rule and result. Two
 * further tests use the same function: one asks whether the result leaves the photo as it was, the
 * other drives the sides to the limits of their integer type. The last one checks
 * IntegerSquareRoot, whose results the megapixel rows depend on.
 */
#include <gtest/gtest.h>

#include "batch/photo/OutputGeometry.h"

using namespace velorin;

namespace {

// Serves the four kinds that take a width and a height: skBox, skCrop, skFill and skPad. Enlarging
// is off unless a row asks for it, so a photo smaller than the box is expected to keep its pixels.
TSizeRule Box(TSizeKind kind, int32_t w, int32_t h, bool enlarge = false)
{
    TSizeRule r;
    r.kind = kind;
    r.width = w;
    r.height = h;
    r.enlarge = enlarge;
    return r;
}

// For skLongEdge and skShortEdge: one side is given and the other follows from the photo's own
// ratio, whichever way the photo lies.
TSizeRule Edge(TSizeKind kind, int32_t edge, bool enlarge = false)
{
    TSizeRule r;
    r.kind = kind;
    r.edge = edge;
    r.enlarge = enlarge;
    return r;
}

// A percentage above 100 takes effect only with enlarge: 150 leaves 400 x 300 alone, and gives 600
// x 450 once enlarging is allowed.
TSizeRule Percent(int32_t p, bool enlarge = false)
{
    TSizeRule r;
    r.kind = skPercent;
    r.percent = p;
    r.enlarge = enlarge;
    return r;
}

// Takes a count of pixels, not of megapixels, so 2 MP is 2000000. It is an upper bound: both sides
// are cut down to whole numbers, and 1632 x 1224 gives 1997568 pixels, just under it.
TSizeRule Megapixels(int64_t pixels, bool enlarge = false)
{
    TSizeRule r;
    r.kind = skMegapixels;
    r.pixels = pixels;
    r.enlarge = enlarge;
    return r;
}

// One row: W and H are the photo's sides, what is the label printed on failure. In expected the
// order matters: scaled size, then the cut, then the canvas.
struct Case {
    const char* what;
    int32_t W, H;
    TSizeRule rule;
    TOutputGeometry expected;
};

// The result where nothing is cut off and no canvas is added, so that all three sizes are equal.
TOutputGeometry Scaled(int32_t w, int32_t h) { return {{w, h}, {w, h}, {w, h}}; }

}  // namespace

// Each mode is tried with photos over the limit, photos that already fit and, where it matters,
// enlarging. Divisions truncate, so the expected sides are never rounded up: 1365.33 becomes 1365
// and 247.5 becomes 247.
TEST(OutputGeometry, WorkedNumbersOfEveryMode)
{
    // A very thin photo shows where the modes differ: 10000 x 1 in a 640 x 480 box gets the height
    // 1 * 640 / 10000 = 0 with skBox, while skPad and skLongEdge raise it to 1. For a fill, 3000 x
    // 2001 covers 1000 x 1000 at 1000 * 3000 / 2001 = 1499 wide, then loses 499 columns. A pad of
    // 4000 x 3000 is 1080 * 3000 / 4000 = 810 high on a canvas of 1080.
    const Case cases[] = {
        // The box keeps FitIntoTarget's numbers, the side of 0 included.
        {"box", 4000, 3000, Box(skBox, 640, 480), Scaled(640, 480)},
        {"box 0 side", 10000, 1, Box(skBox, 640, 480), Scaled(640, 0)},
        {"box fits", 640, 480, Box(skBox, 640, 480), Scaled(640, 480)},
        {"box enlarged", 320, 200, Box(skBox, 640, 480, true), Scaled(640, 400)},
        {"crop", 4000, 3000, Box(skCrop, 640, 480), {{4000, 3000}, {640, 480}, {640, 480}}},
        {"crop narrow", 500, 3000, Box(skCrop, 640, 480), {{500, 3000}, {500, 480}, {500, 480}}},
        // Long edge: 2048 * 2000 / 3000 = 1365.33.
        {"long landscape", 4000, 3000, Edge(skLongEdge, 2048), Scaled(2048, 1536)},
        {"long portrait", 3000, 4000, Edge(skLongEdge, 2048), Scaled(1536, 2048)},
        {"long 3:2", 3000, 2000, Edge(skLongEdge, 2048), Scaled(2048, 1365)},
        {"long fits", 2048, 1000, Edge(skLongEdge, 2048), Scaled(2048, 1000)},
        {"long enlarged", 1000, 500, Edge(skLongEdge, 2048, true), Scaled(2048, 1024)},
        {"long thin", 10000, 1, Edge(skLongEdge, 320), Scaled(320, 1)},
        // Short edge: 1080 * 4000 / 3000 = 1440; 1080 * 6000 / 4000 = 1620.
        {"short landscape", 4000, 3000, Edge(skShortEdge, 1080), Scaled(1440, 1080)},
        {"short portrait", 3000, 4000, Edge(skShortEdge, 1080), Scaled(1080, 1440)},
        {"short 3:2", 6000, 4000, Edge(skShortEdge, 1080), Scaled(1620, 1080)},
        {"short square fits", 1000, 1000, Edge(skShortEdge, 1080), Scaled(1000, 1000)},
        {"short enlarged", 500, 400, Edge(skShortEdge, 800, true), Scaled(1000, 800)},
        // Percent: 750 * 33 / 100 = 247.5; 3 * 25 / 100 = 0 is raised to 1.
        {"percent half", 4000, 3000, Percent(50), Scaled(2000, 1500)},
        {"percent 33", 1000, 750, Percent(33), Scaled(330, 247)},
        {"percent tiny", 3, 3, Percent(25), Scaled(1, 1)},
        {"percent 100", 4000, 3000, Percent(100), Scaled(4000, 3000)},
        {"percent 150 kept", 400, 300, Percent(150), Scaled(400, 300)},
        {"percent 150 enlarged", 400, 300, Percent(150, true), Scaled(600, 450)},
        // Megapixels: isqrt(2e6 * 4000 / 3000) = isqrt(2666666) = 1632, 1632 * 3000 / 4000 = 1224;
        // isqrt(12e6 * 6000 / 4000) = isqrt(18e6) = 4242, 4242 * 4000 / 6000 = 2828.
        {"2 MP landscape", 4000, 3000, Megapixels(2000000), Scaled(1632, 1224)},
        {"2 MP portrait", 3000, 4000, Megapixels(2000000), Scaled(1224, 1632)},
        {"12 MP", 6000, 4000, Megapixels(12000000), Scaled(4242, 2828)},
        {"MP fits", 2000, 1000, Megapixels(2000000), Scaled(2000, 1000)},
        {"MP enlarged", 1000, 1000, Megapixels(4000000, true), Scaled(2000, 2000)},
        // Fill: 1080 * 4000 / 3000 = 1440 wide, its centre 1080 kept; 1350 * 4000 / 3000 = 1800.
        {"fill landscape", 4000, 3000, Box(skFill, 1080, 1080), {{1440, 1080}, {1080, 1080}, {1080, 1080}}},
        {"fill portrait", 3000, 4000, Box(skFill, 1080, 1080), {{1080, 1440}, {1080, 1080}, {1080, 1080}}},
        {"fill 4:5", 4000, 3000, Box(skFill, 1080, 1350), {{1800, 1350}, {1080, 1350}, {1080, 1350}}},
        {"fill square", 2000, 2000, Box(skFill, 1080, 1080), {{1080, 1080}, {1080, 1080}, {1080, 1080}}},
        {"fill 3:2 truncated", 3000, 2001, Box(skFill, 1000, 1000), {{1499, 1000}, {1000, 1000}, {1000, 1000}}},
        {"fill fits", 1000, 1000, Box(skFill, 1080, 1080), Scaled(1000, 1000)},
        // Covering would enlarge: without --enlarge only the centre is cut.
        {"fill narrow", 800, 2000, Box(skFill, 1080, 1080), {{800, 2000}, {800, 1080}, {800, 1080}}},
        {"fill low", 3000, 1000, Box(skFill, 1080, 1080), {{3000, 1000}, {1080, 1000}, {1080, 1000}}},
        {"fill narrow enlarged", 800, 2000, Box(skFill, 1080, 1080, true), {{1080, 2700}, {1080, 1080}, {1080, 1080}}},
        // Pad: fitted, then the canvas of the box.
        {"pad", 4000, 3000, Box(skPad, 1080, 1080), {{1080, 810}, {1080, 810}, {1080, 1080}}},
        {"pad small", 500, 400, Box(skPad, 1080, 1080), {{500, 400}, {500, 400}, {1080, 1080}}},
        {"pad small enlarged", 500, 400, Box(skPad, 1080, 1080, true), {{1080, 864}, {1080, 864}, {1080, 1080}}},
        {"pad exact", 1080, 1080, Box(skPad, 1080, 1080), Scaled(1080, 1080)},
        {"pad thin", 10000, 1, Box(skPad, 640, 480), {{640, 1}, {640, 1}, {640, 480}}},
    };
    // The comparison takes in scaled size, cut and canvas together, so a wrong canvas fails a row
    // even when the scaling is right.
    for (const Case& c : cases) EXPECT_EQ(OutputGeometry(c.W, c.H, c.rule), c.expected) << c.what;
}

// KeepsPhoto must be given the same width and height as OutputGeometry was. It holds only when
// scaling, cutting and canvas all leave that size alone.
TEST(OutputGeometry, PhotosKeptAreThoseNothingIsDoneTo)
{
    EXPECT_TRUE(OutputGeometry(640, 480, Box(skBox, 640, 480)).KeepsPhoto(640, 480));
    // One pixel over the width is enough: the photo has to be scaled down.
    EXPECT_FALSE(OutputGeometry(641, 480, Box(skBox, 640, 480)).KeepsPhoto(641, 480));
    // Enlarging is allowed, but the long edge is already 2048, so there is nothing to do.
    EXPECT_TRUE(OutputGeometry(2048, 1000, Edge(skLongEdge, 2048, true)).KeepsPhoto(2048, 1000));
    // The photo itself is not scaled here, yet the canvas grows to 1080 x 1080, so the output is
    // another picture.
    EXPECT_FALSE(OutputGeometry(500, 400, Box(skPad, 1080, 1080)).KeepsPhoto(500, 400));
    EXPECT_TRUE(OutputGeometry(1000, 1000, Box(skFill, 1080, 1080)).KeepsPhoto(1000, 1000));
    // Nothing is scaled, but the height is cut from 2000 to 1080.
    EXPECT_FALSE(OutputGeometry(800, 2000, Box(skFill, 1080, 1080)).KeepsPhoto(800, 2000));
}

// Guards the arithmetic on extreme sizes, where products outgrow 32 bits before they are divided.
TEST(OutputGeometry, EnlargedSidesStopAtTheLargestInteger)
{
    // The long side would be 100000 * 100000 / 1 = 10000000000. It is held at INT32_MAX instead of
    // wrapping round to a small or negative number.
    EXPECT_EQ(OutputGeometry(100000, 1, Edge(skShortEdge, 100000, true)).scaled, (TSize{INT32_MAX, 100000}));
    // The photo has 3600000000 pixels, more than an int32_t holds. The square root of 1000000000
    // is 31622.77, so both sides become 31622.
    EXPECT_EQ(OutputGeometry(60000, 60000, Megapixels(1000000000)).scaled, (TSize{31622, 31622}));
}

// The root is rounded down: 2666689 is 1633 * 1633, and anything from there down to 1632 * 1632
// gives 1632. The last rows lie at the top of int64_t, where the square of the next root,
// 3037000500, would overflow. A double cannot tell the last two values apart, though their roots
// differ by one.
TEST(OutputGeometry, IntegerSquareRootAroundSquares)
{
    struct Case { int64_t v, root; } cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {2666666, 1632}, {2666689, 1633},
                                                {INT64_C(9223372036854775807), INT64_C(3037000499)},
                                                {INT64_C(9223372030926249001), INT64_C(3037000499)},
                                                {INT64_C(9223372030926249000), INT64_C(3037000498)}};
    for (auto c : cases) EXPECT_EQ(IntegerSquareRoot(c.v), c.root) << c.v;
}
