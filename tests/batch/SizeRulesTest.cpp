#include <gtest/gtest.h>

#include "batch/photo/AspectRatio.h"
#include "batch/photo/SizeRules.h"

using namespace velorin;

TEST(SizeRules, FitIntoTargetWorkedNumbers)
{
    struct Case { int W, H, TW, TH, w, h; } cases[] = {
        {4000, 3000, 640, 480, 640, 480}, {3000, 4000, 640, 480, 360, 480}, {3000, 2000, 640, 480, 640, 426},
        {1000, 1000, 640, 480, 480, 480}, {1000, 1000, 480, 640, 480, 480}, {2000, 1000, 640, 200, 400, 200},
        {640, 481, 640, 480, 638, 480},   {10000, 1, 640, 480, 640, 0},      {60000, 50000, 4000, 4000, 4000, 3333}};
    for (auto c : cases) EXPECT_EQ(FitIntoTarget(c.W, c.H, c.TW, c.TH), (TSize{c.w, c.h})) << c.W << "x" << c.H;
}

TEST(SizeRules, CropToTargetLimitsEachSide)
{
    EXPECT_EQ(CropToTarget(4000, 3000, 640, 480), (TSize{640, 480}));
    EXPECT_EQ(CropToTarget(500, 3000, 640, 480), (TSize{500, 480}));
}

TEST(AspectRatio, LongerOverShorterRoundedHalfToEven)
{
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic), c(QLocale::C);
    struct Case { int a, b; const char* text; } cases[] = {
        {2048, 1536, "1,33"}, {3000, 2000, "1,5"}, {1536, 2048, "1,33"}, {500, 500, "1"},
        {1920, 1080, "1,78"}, {225, 200, "1,12"}, {227, 200, "1,14"}, {0, 5, "0"}};
    for (auto t : cases) EXPECT_EQ(FormatAspectRatio(t.a, t.b, czech), QString::fromUtf8(t.text)) << t.a << ":" << t.b;
    EXPECT_EQ(FormatAspectRatio(4, 3, c), QStringLiteral("1.33"));
}
