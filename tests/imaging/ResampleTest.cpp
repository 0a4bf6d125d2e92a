#include <gtest/gtest.h>

#include "imaging/CpuInfo.h"
#include "imaging/ExactMath.h"
#include "imaging/ForwardResample.h"
#include "imaging/ImageProc.h"
#include "imaging/KernelAxis.h"
#include "imaging/KernelResampler.h"
#include "imaging/simd/RowKernels.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include "TestImages.h"

using namespace velorin;
using test::FirstChannel;
using test::MakeGrayRow;

namespace {

std::vector<int> ResampleRow(const std::vector<int>& levels, int w, TResampleFilter f)
{
    TImageBuffer img;
    MakeGrayRow(img, levels);
    TImageProc proc(&img);
    proc.Resample(w, 1, f);
    return FirstChannel(img);
}

}  // namespace

TEST(Resample, WorkedRowsOfEveryEngine)
{
    struct Case { std::vector<int> in; int w; TResampleFilter f; std::vector<int> out; } cases[] = {
        {{0, 100, 200, 255}, 2, rfBilinear, {50, 228}},
        {{0, 100, 200, 255}, 2, rfBicubic, {50, 228}},
        {{0, 100, 200, 255}, 2, rfFastLinear, {100, 200}},
        {{10, 20, 30}, 2, rfBilinear, {13, 27}},
        {{0, 100}, 4, rfBilinear, {50, 100, 100, 100}},
        {{0, 100}, 4, rfBicubic, {50, 100, 112, 100}},
        {{0, 100}, 4, rfFastLinear, {0, 50, 100, 100}},
        {{0, 100}, 3, rfTriangle, {0, 50, 100}},
    };
    for (const auto& c : cases) EXPECT_EQ(ResampleRow(c.in, c.w, c.f), c.out) << int(c.f);
}

TEST(Resample, FastBoxSharesColumnsAndKeepsLastColumn)
{
    TImageBuffer img;
    MakeGrayRow(img, {0, 10, 20, 30}, 4);
    TImageProc proc(&img);
    proc.Resample(4, 2, rfFastLinear);
    ASSERT_EQ(img.Height(), 2);
    EXPECT_EQ(FirstChannel(img, 0), (std::vector<int>{5, 15, 25, 30}));
    EXPECT_EQ(FirstChannel(img, 1), (std::vector<int>{5, 15, 25, 30}));

    std::vector<int> wide(1024, 0);
    wide[896] = 200;
    for (int x = 897; x < 1024; ++x) wide[x] = 255;  // never read
    EXPECT_EQ(ResampleRow(wide, 8, rfFastLinear)[7], 200);
}

TEST(Resample, ShrinkingGivesTheSameAreaMeanWithBothAreaFilters)
{
    TImageBuffer a(37, 23, pf24RGB), b;
    test::FillPattern(a, 3);
    b.Assign(a);
    TImageProc(&a).Resample(11, 7, rfBilinear);
    TImageProc(&b).Resample(11, 7, rfBicubic);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 33; ++x) ASSERT_EQ(a.Row(y)[x], b.Row(y)[x]);
}

TEST(Resample, SizeRulesOfResampleTo)
{
    TImageBuffer img(4000, 3000, pf8g), out;
    TImageProc proc(&img);
    proc.ResampleTo(out, -1, 300, rfNone);
    EXPECT_EQ(out.Width(), 400);
    EXPECT_EQ(out.Height(), 300);
    TImageBuffer untouched;
    proc.ResampleTo(untouched, -1, -1, rfNone);
    EXPECT_TRUE(untouched.IsEmpty());
}

TEST(Resample, SameSizeChangesNothingAndSavesNoUndo)
{
    TImageBuffer img(10, 10, pf24RGB);
    TImageProc proc(&img);
    proc.AutoUndo = true;
    proc.Resample(10, 10, rfLanczos3);
    EXPECT_EQ(proc.UndoCount(), 0);
    proc.Resample(5, 5, rfLanczos3);
    ASSERT_EQ(proc.UndoCount(), 1);
    EXPECT_EQ(proc.UndoCaption(0), "Resample 5, 5");
}

TEST(Resample, LanczosKeepsAFlatImageFlat)
{
    TImageBuffer img(64, 48, pf24RGB);
    img.Fill(0x00373737);
    TImageProc(&img).Resample(32, 24, rfLanczos3);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 96; ++x) ASSERT_EQ(img.Row(y)[x], 0x37);
}

TEST(Resample, LanczosWeightsVanishFrom513ColumnsToTwo)
{
    for (int W : {512, 513}) {
        TImageBuffer img(W, 1, pf24RGB);
        img.Fill(0x00C8C8C8);
        TImageProc(&img).Resample(2, 1, rfLanczos3);
        const int expected = W == 512 ? 200 : 0;
        EXPECT_EQ(FirstChannel(img), (std::vector<int>{expected, expected})) << W;
    }
    EXPECT_TRUE(BuildContributors(513, 2, rfLanczos3).entries.empty());
}

TEST(Resample, WorkerCountAndStoreDoNotChangeResults)
{
    TImageBuffer src(301, 207, pf24RGB);
    test::FillPattern(src, 11);
    struct Case { TResampleFilter f; int w, h; } cases[] = {
        {rfLanczos3, 97, 61}, {rfBicubic, 97, 61}, {rfBilinear, 433, 250}, {rfBicubic, 433, 250},
        {rfFastLinear, 97, 61}, {rfFastLinear, 433, 250}};
    for (auto c : cases) {
        auto run = [&](int workers, bool fileStore) {
            TImageBuffer img;
            if (fileStore) img.SetFileStoreThreshold(1);
            img.Assign(src);
            TImageProc proc(&img);
            proc.WorkerCount = workers;
            proc.Resample(c.w, c.h, c.f);
            std::vector<uint8_t> bytes;
            for (int y = 0; y < img.Height(); ++y) bytes.insert(bytes.end(), img.Row(y), img.Row(y) + c.w * 3);
            return bytes;
        };
        const auto one = run(1, false);
        EXPECT_EQ(run(2, false), one) << int(c.f) << " " << c.w;
        EXPECT_EQ(run(3, false), one) << int(c.f) << " " << c.w;
        EXPECT_EQ(run(2, true), one) << int(c.f) << " " << c.w;
    }
}

TEST(Resample, AlphaChannelFollowsWithItsFullFlag)
{
    TImageBuffer img(20, 20, pf24RGB);
    img.AlphaChannel();  // all 255, full
    TImageProc(&img).Resample(10, 5, rfLanczos3);
    ASSERT_TRUE(img.HasAlphaChannel());
    EXPECT_EQ(img.AlphaChannel()->Width(), 10);
    EXPECT_TRUE(img.AlphaChannel()->AlphaFull());
    EXPECT_EQ(img.AlphaChannel()->Row(4)[9], 255);
}

TEST(Resample, ProgressIsReportedInChangedWholePercents)
{
    TImageBuffer img(200, 200, pf24RGB);
    TImageProc proc(&img);
    std::vector<int> seen;
    proc.OnProgress = [&](TImageProc&, int p) { seen.push_back(p); };
    proc.WorkerCount = 1;
    proc.Resample(50, 50, rfLanczos3);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);
}

TEST(Resample, KernelEngineEqualsThePlainTwoPassDefinition)
{
    // Widths that leave tails in every vector loop, shrinking and enlarging.
    struct Case { int W, H, w, h; TResampleFilter f; } cases[] = {
        {301, 53, 97, 17, rfLanczos3}, {37, 29, 113, 71, rfMitchell}, {1003, 7, 64, 5, rfLanczos3}, {19, 19, 18, 18, rfBell},
        // Shrinks whose rows are summed as bytes two or four columns at a time: an odd target width,
        // the mirrored edge columns, one and several sixteen-tap steps; then shrinks by two to four,
        // which only the four-column sums take.
        {2001, 9, 211, 3, rfLanczos3}, {1500, 5, 101, 2, rfLanczos3}, {643, 4, 127, 3, rfLanczos3}, {900, 6, 113, 4, rfMitchell},
        {1501, 5, 641, 3, rfLanczos3}, {1000, 4, 333, 3, rfMitchell}};
    for (const TSimdLevel level : {TSimdLevel::Avx512, TSimdLevel::Avx2, TSimdLevel::Ssse3, TSimdLevel::Baseline, TSimdLevel::Scalar})
    for (auto c : cases) {
        TImageBuffer src(c.W, c.H, pf24RGB);
        test::FillPattern(src, static_cast<uint32_t>(c.W));
        TImageBuffer out;
        TImageProc proc(&src);
        proc.WorkerCount = 2;
        LimitSimd(level);
        proc.ResampleTo(out, c.w, c.h, c.f);
        LimitSimd(TSimdLevel::Avx512);
        const TContributorList cols = BuildContributors(c.W, c.w, c.f), rows = BuildContributors(c.H, c.h, c.f);
        std::vector<uint8_t> mid(static_cast<size_t>(c.w) * c.H * 3);
        for (int y = 0; y < c.H; ++y)
            for (int i = 0; i < c.w; ++i)
                for (int ch = 0; ch < 3; ++ch) {
                    int32_t sum = 0;
                    for (int32_t n = cols.first[i]; n < cols.first[i + 1]; ++n)
                        sum += cols.entries[n].weight * src.Row(y)[3 * cols.entries[n].index + ch];
                    const int32_t s = cols.weightSum[i] == 0 ? 256 : cols.weightSum[i];
                    mid[(static_cast<size_t>(y) * c.w + i) * 3 + ch] = static_cast<uint8_t>(std::clamp(sum / s, 0, 255));
                }
        for (int k = 0; k < c.h; ++k)
            for (int x = 0; x < c.w * 3; ++x) {
                int32_t sum = 0;
                for (int32_t n = rows.first[k]; n < rows.first[k + 1]; ++n)
                    sum += rows.entries[n].weight * mid[static_cast<size_t>(rows.entries[n].index) * c.w * 3 + x];
                const int32_t s = rows.weightSum[k] == 0 ? 256 : rows.weightSum[k];
                ASSERT_EQ(out.Row(k)[x], std::clamp(sum / s, 0, 255))
                    << c.W << "->" << c.w << " row " << k << " byte " << x << " SIMD level " << static_cast<int>(level);
            }
    }
}

TEST(Resample, SharedWeightsAreTheFreshOnesForEveryThread)
{
    // Threads asking at once for geometries new and kept, more of them than are kept: each gets the
    // lists a fresh build gives, and a kept geometry is the same object.
    struct Case { int32_t W, w; TResampleFilter f; } cases[] = {
        {6000, 640, rfLanczos3}, {4000, 427, rfLanczos3}, {4000, 427, rfMitchell}, {37, 113, rfLanczos3}};
    std::vector<std::thread> threads;
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (const auto& c : cases) {
                    const int32_t w = c.w + (t + round) % 5;  // 5 x 4 geometries, more than are kept
                    const auto axis = SharedKernelAxis(c.W, w, c.f, true);
                    const TContributorList fresh = BuildContributors(c.W, w, c.f);
                    bool same = axis->list.first == fresh.first && axis->list.weightSum == fresh.weightSum &&
                                axis->list.entries.size() == fresh.entries.size();
                    for (size_t n = 0; same && n < fresh.entries.size(); ++n)
                        same = axis->list.entries[n].index == fresh.entries[n].index &&
                               axis->list.entries[n].weight == fresh.entries[n].weight;
                    if (!same) ++wrong[t];
                }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong, std::vector<int>(8, 0));
    const auto kept = SharedKernelAxis(6000, 640, rfLanczos3, true);
    EXPECT_EQ(kept, SharedKernelAxis(6000, 640, rfLanczos3, true));
    EXPECT_NE(kept, SharedKernelAxis(6000, 640, rfLanczos3, false));
}

TEST(Resample, CheckedReciprocalGivesTheClampedQuotientOfEverySum)
{
    for (const int32_t divisor : {1, 2, 3, 7, 200, 255, 256, 257, 300, 999, 4095, 65536}) {
        const float inverse = CheckedReciprocal(divisor);
        ASSERT_NE(inverse, 0.0f) << divisor;
        int wrong = 0;
        for (int64_t sum = -1000; sum <= 256 * static_cast<int64_t>(divisor) + 1000; ++sum)
            if (ProductByte(sum, inverse) != std::clamp<int64_t>(sum / divisor, 0, 255)) ++wrong;
        EXPECT_EQ(wrong, 0) << divisor;
        EXPECT_EQ(ProductByte(INT32_MAX, inverse), 255);
        EXPECT_EQ(ProductByte(INT32_MIN, inverse), 0);
    }
    EXPECT_EQ(CheckedReciprocal(0), 0.0f);
    EXPECT_EQ(CheckedReciprocal(-256), 0.0f);
}

TEST(Resample, RowsAreSummedAsBytesOnlyWhereEverySumIsExact)
{
    // The shrinks of photos to web sizes take the byte sums; a shrink by about three has weights
    // above a signed byte's range, and enlarging weights of up to 256.
    EXPECT_TRUE(SharedKernelAxis(6000, 640, rfLanczos3, true)->Groups(2));
    EXPECT_TRUE(SharedKernelAxis(3264, 640, rfLanczos3, true)->Groups(2));
    EXPECT_TRUE(SharedKernelAxis(1500, 101, rfLanczos3, true)->Groups(2));
    EXPECT_TRUE(SharedKernelAxis(6000, 640, rfLanczos3, true)->Groups(4));
    EXPECT_TRUE(SharedKernelAxis(1500, 101, rfLanczos3, true)->Groups(4));
    // The fast engine's boxes of a photo shrunk to a web size, up to boxes of several steps.
    for (const auto& [W, w] : {std::pair{6000, 640}, {1003, 20}}) {
        std::vector<TBoxSpan> boxes;
        for (int32_t i = 0; i < w; ++i) boxes.push_back({i * W / w, std::min(W - 1, (i + 1) * W / w)});
        EXPECT_TRUE(MakeBoxAxis(boxes).Groups(2)) << W;
        EXPECT_TRUE(MakeBoxAxis(boxes).Groups(4)) << W;
    }
    // The quads sum into 32 bits at once: any signed byte weights, so a shrink by three too.
    EXPECT_FALSE(SharedKernelAxis(301, 97, rfLanczos3, true)->Groups(2));
    EXPECT_TRUE(SharedKernelAxis(301, 97, rfLanczos3, true)->Groups(4));
    EXPECT_TRUE(SharedKernelAxis(1500, 640, rfLanczos3, true)->Groups(4));
    EXPECT_FALSE(SharedKernelAxis(1280, 640, rfLanczos3, true)->Groups(4));  // a weight of 128
    EXPECT_FALSE(SharedKernelAxis(37, 113, rfLanczos3, true)->Groups(2));
    EXPECT_FALSE(SharedKernelAxis(37, 113, rfLanczos3, true)->Groups(4));
}

TEST(Resample, EveryEngineKeepsTheBytesOfTheRecordedRun)
{
    // Checksums of a run made before the engines were tuned for speed; any change in the order of
    // the arithmetic shows here first.
    struct Case { TResampleFilter f; TPixelFormat pf; int w, h; uint64_t fnv; } cases[] = {
        {rfLanczos3, pf24RGB, 97, 61, 0xe973cdcbcfe6101cull},   {rfLanczos3, pf24RGB, 433, 250, 0x374f7b46b05beefdull},
        {rfMitchell, pf24RGB, 64, 300, 0x58ce4806796a0003ull},  {rfBilinear, pf24RGB, 97, 61, 0x56af2ceba041ca22ull},
        {rfBicubic, pf24RGB, 97, 61, 0x56af2ceba041ca22ull},    {rfBilinear, pf24RGB, 433, 250, 0x44a148bc80a327eeull},
        {rfBicubic, pf24RGB, 433, 250, 0x6d60043d30f07781ull},  {rfBicubic, pf8g, 97, 61, 0xea323d5c9be30a19ull},
        {rfFastLinear, pf24RGB, 97, 61, 0xa13931596a4f5096ull}, {rfFastLinear, pf24RGB, 433, 250, 0xaadd684112f10ed0ull},
        {rfLanczos3, pf8g, 97, 61, 0x4737589a702766b6ull}};
    for (auto c : cases) {
        TImageBuffer img(301, 207, c.pf);
        test::FillPattern(img, 11);
        TImageProc proc(&img);
        proc.WorkerCount = 2;
        proc.Resample(c.w, c.h, c.f);
        uint64_t fnv = 1469598103934665603ull;
        const int bytes = img.Width() * (c.pf == pf8g ? 1 : 3);
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < bytes; ++x) fnv = (fnv ^ img.Row(y)[x]) * 1099511628211ull;
        EXPECT_EQ(fnv, c.fnv) << "filter " << int(c.f) << " to " << c.w << " x " << c.h;
    }
}

TEST(Resample, ForwardEnginesReadEachRowOnceForTheBufferEnginesBytes)
{
    // Shrinking (what the batch run streams) must always be taken; enlarging may be declined, but
    // then before a single row is read.
    struct Case { int W, H, w, h; TResampleFilter f; bool shrinks; } cases[] = {
        {301, 207, 97, 61, rfLanczos3, true},   {1003, 640, 64, 41, rfLanczos3, true}, {301, 207, 300, 206, rfLanczos3, true},
        {301, 207, 97, 61, rfMitchell, true},   {300, 3, 100, 1, rfLanczos3, true},    {37, 29, 113, 71, rfLanczos3, false},
        {19, 19, 18, 18, rfBell, true},         {301, 207, 97, 61, rfBicubic, true},   {301, 207, 300, 206, rfBilinear, true},
        {1003, 640, 64, 41, rfBicubic, true},   {37, 29, 113, 71, rfBicubic, false},   {301, 207, 97, 61, rfFastLinear, true},
        {301, 207, 300, 206, rfFastLinear, true}, {1003, 640, 64, 41, rfFastLinear, true}, {37, 29, 113, 71, rfFastLinear, false},
        {301, 207, 97, 61, rfNone, false}};
    for (auto c : cases) {
        TImageBuffer src(c.W, c.H, pf24RGB);
        test::FillPattern(src, static_cast<uint32_t>(c.W + c.h));
        TImageBuffer expected;
        TImageProc proc(&src);
        proc.WorkerCount = 2;
        proc.ResampleTo(expected, c.w, c.h, c.f);

        TImageBuffer out(c.w, c.h, pf24RGB);
        std::vector<int32_t> asked;
        const bool taken = ResampleForward(c.W, c.H, [&](int32_t y) -> const uint8_t* {
            asked.push_back(y);
            return src.Row(y);
        }, out, c.f);
        const std::string what = std::to_string(c.W) + "->" + std::to_string(c.w) + " filter " + std::to_string(c.f);
        if (c.shrinks) {
            ASSERT_TRUE(taken) << what;
        }
        if (!taken) {
            EXPECT_TRUE(asked.empty()) << what;
            continue;
        }
        for (size_t i = 1; i < asked.size(); ++i) ASSERT_LT(asked[i - 1], asked[i]) << what;
        for (int k = 0; k < c.h; ++k)
            ASSERT_EQ(0, std::memcmp(out.Row(k), expected.Row(k), static_cast<size_t>(c.w) * 3)) << what << " row " << k;
    }
}

TEST(Resample, FastBoxAndAreaMeanGiveTheSameBytesAtEverySimdLevel)
{
    // Boxes of one or two pixels up to boxes of several sixteen-byte steps, on widths that leave a
    // tail after the last sixteen pixels; target widths that fill the area engine's groups of four
    // and eight columns exactly or leave some over; the scalar level is the plain loop.
    struct Case { int W, H, w, h; } cases[] = {{1003, 9, 20, 3}, {301, 207, 97, 61}, {64, 5, 63, 4}, {40, 3, 3, 1},
                                              {35, 35, 2, 2},   {2000, 7, 256, 3},  {999, 5, 100, 2}, {17, 4, 8, 2}};
    for (const TResampleFilter filter : {rfFastLinear, rfBicubic})
    for (auto c : cases) {
        TImageBuffer src(c.W, c.H, pf24RGB);
        test::FillPattern(src, static_cast<uint32_t>(c.W * 3 + c.h));
        std::vector<std::vector<uint8_t>> results;
        for (const TSimdLevel level : {TSimdLevel::Scalar, TSimdLevel::Baseline, TSimdLevel::Ssse3, TSimdLevel::Avx2, TSimdLevel::Avx512}) {
            LimitSimd(level);
            TImageBuffer out;
            TImageProc proc(&src);
            proc.ResampleTo(out, c.w, c.h, filter);
            std::vector<uint8_t> bytes;
            for (int y = 0; y < c.h; ++y) bytes.insert(bytes.end(), out.Row(y), out.Row(y) + c.w * 3);
            results.push_back(bytes);
        }
        LimitSimd(TSimdLevel::Avx512);
        for (size_t level = 1; level < results.size(); ++level)
            EXPECT_EQ(results[level], results[0]) << c.W << "->" << c.w << " filter " << int(filter) << " SIMD level " << level;
    }
}

TEST(Resample, AreaSumsBecomeBytesByTheClampedRoundingAtEverySimdLevel)
{
    // Halves beside even and odd floors, the edges of the byte range and far outside it, then a
    // run of quarters and thirds; counts that leave a tail after four and eight sums.
    std::vector<double> values = {-1e300, -3.5, -1.0, -0.5, -0.49, -0.0, 0.0, 0.5, 1.5, 2.5, 112.5, 113.5, 227.5,
                                  254.5, 254.51, 255.0, 255.49, 255.5, 256.0, 256.5, 1e17, 1e300, 1.0 / 3.0};
    for (int n = -40; n <= 1100; ++n) values.push_back(n / 4.0 + (n % 3 == 0 ? 1.0 / 3.0 : 0.0));
    for (const TSimdLevel level : {TSimdLevel::Scalar, TSimdLevel::Baseline, TSimdLevel::Ssse3, TSimdLevel::Avx2, TSimdLevel::Avx512})
        for (const double scale : {1.0, 0.25, 1.0 / 7.5})
            for (const size_t count : {values.size(), size_t{3}, size_t{13}}) {
                LimitSimd(level);
                std::vector<double> sums(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
                std::vector<uint8_t> bytes(count);
                RowKernels(SimdLevel()).areaBytes(sums.data(), static_cast<int32_t>(count), scale, bytes.data());
                LimitSimd(TSimdLevel::Avx512);
                for (size_t i = 0; i < count; ++i) {
                    ASSERT_EQ(bytes[i], RoundHalfEvenClamped(values[i] * scale, 255))
                        << values[i] << " x " << scale << " level " << int(level);
                    ASSERT_EQ(sums[i], 0.0);
                }
            }
}
