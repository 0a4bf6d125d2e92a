// The run's memory budget and what a file is estimated to need from it.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "batch/photo/MemoryBudget.h"
#include "batch/photo/MemoryNeed.h"
#include "imageio/FileFormatRegistry.h"

using namespace velorin;

namespace {

void WaitUntilWaiting(TMemoryBudget& budget, int count)
{
    while (budget.Waiting() < count) std::this_thread::yield();
}

}  // namespace

TEST(MemoryBudget, ReservationsWaitTheirTurnAndFitInWhatIsLeft)
{
    TMemoryBudget budget(100);
    EXPECT_FALSE(budget.Reserve(101));  // more than the whole: refused at once
    ASSERT_TRUE(budget.Reserve(60));

    std::mutex lock;
    std::vector<int> granted;
    std::thread large([&] {
        if (budget.Reserve(50)) {
            std::lock_guard<std::mutex> g(lock);
            granted.push_back(50);
        }
    });
    // The large one asks first; the small one would fit now but must wait behind it.
    WaitUntilWaiting(budget, 1);
    std::thread small([&] {
        if (budget.Reserve(10)) {
            std::lock_guard<std::mutex> g(lock);
            granted.push_back(10);
        }
    });
    WaitUntilWaiting(budget, 2);
    {
        std::lock_guard<std::mutex> g(lock);
        EXPECT_TRUE(granted.empty());
    }
    budget.Release(60);
    large.join();
    small.join();
    EXPECT_EQ(granted.size(), 2u);
    budget.Release(60);
    EXPECT_TRUE(budget.Reserve(100));
}

TEST(MemoryBudget, InterruptReleasesTheWaitingAndRefusesTheRest)
{
    TMemoryBudget budget(100);
    std::atomic<bool> interrupt{false};
    ASSERT_TRUE(budget.Reserve(100, &interrupt));
    bool first = true, second = true;
    std::thread waiting([&] { first = budget.Reserve(1, &interrupt); });
    WaitUntilWaiting(budget, 1);
    std::thread behind([&] { second = budget.Reserve(2, &interrupt); });
    WaitUntilWaiting(budget, 2);
    interrupt = true;
    waiting.join();
    behind.join();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    budget.Release(100);
    EXPECT_FALSE(budget.Reserve(1));
    EXPECT_GT(TMemoryBudget::DefaultBytes(), 0);
}

TEST(MemoryNeed, WholePictureOnlyWhereTheRunHoldsIt)
{
    const int64_t MiB = 1 << 20;
    auto probe = [](int32_t type, int32_t w, int32_t h, bool progressive) {
        TImageProbe p;
        p.TypeCode = type;
        p.Width = w;
        p.Height = h;
        p.Jpeg.Width = w;
        p.Jpeg.Height = h;
        p.Jpeg.Blocks = static_cast<int64_t>((w + 15) / 16 * 2) * ((h + 15) / 16 * 2) * 3 / 2;
        p.Jpeg.WholeCoefficients = progressive;
        return p;
    };
    auto job = [](bool crop, bool fast, TResampleFilter filter = rfLanczos3) {
        TFileJob j;
        j.options.crop = crop;
        j.options.fastDecode = fast;
        j.filter = filter;
        return j;
    };
    const int64_t picture = int64_t(6000) * 4000 * 4;
    struct Case {
        const char* name;
        TFileJob job;
        TImageProbe probe;
        int64_t atLeast, below;
    } cases[] = {
        {"baseline resampled while decoded", job(false, false), probe(kTypeJpeg, 6000, 4000, false), 16 * MiB, 24 * MiB},
        {"fast decode holds fewer rows", job(false, true), probe(kTypeJpeg, 6000, 4000, false), 16 * MiB, 20 * MiB},
        {"progressive: its coefficients", job(false, false), probe(kTypeJpeg, 6000, 4000, true), 16 * MiB + 72000000,
         24 * MiB + 72000000},
        {"crop holds the picture", job(true, false), probe(kTypeJpeg, 6000, 4000, false), picture, picture + 64 * MiB},
        {"nearest neighbour holds the picture", job(false, false, rfNone), probe(kTypeJpeg, 6000, 4000, false), picture,
         picture + 64 * MiB},
        {"a photo that fits is decoded whole", job(false, false), probe(kTypeJpeg, 600, 400, false), 600 * 400 * 4,
         24 * MiB},
        {"another format is read whole first", job(false, false), probe(kTypePng, 6000, 4000, false), 2 * picture,
         2 * picture + 64 * MiB},
    };
    TImageProbe heic = probe(kTypeHeif, 6000, 4000, false);
    heic.DecodeBytes = int64_t(6000) * 4000 * 9;
    const int64_t need = EstimateFileMemory(job(false, false), heic, 1000);
    EXPECT_GE(need, picture + heic.DecodeBytes + 1000);  // what the HEIF reader holds itself to
    EXPECT_LT(need, picture + heic.DecodeBytes + 64 * MiB);
    for (const Case& c : cases) {
        const int64_t need = EstimateFileMemory(c.job, c.probe, 1000);
        EXPECT_GE(need, c.atLeast) << c.name;
        EXPECT_LT(need, c.below) << c.name;
    }
    EXPECT_EQ(EstimateFileMemory(job(false, false), probe(kTypeJpeg, 6000, 4000, false), int64_t(100) << 20) -
                  EstimateFileMemory(job(false, false), probe(kTypeJpeg, 6000, 4000, false), 0),
              48 * MiB);  // the kept segments, twice, at most what the reader keeps
    // Several outputs of a PNG copy the picture with its alpha channel.
    TFileJob outputs = job(false, false);
    outputs.options.extra.outputs = {QStringLiteral("long-edge=320")};
    EXPECT_EQ(EstimateFileMemory(outputs, probe(kTypePng, 6000, 4000, false), 1000) -
                  EstimateFileMemory(job(false, false), probe(kTypePng, 6000, 4000, false), 1000),
              picture);
}

TEST(MemoryNeed, FastDecodeLeavesTwiceTheTarget)
{
    const auto keeps = FastDecodeKeeps(640, 480);
    // 6000 x 4000 into 640 x 480 limits on the width: an eighth (750) is under 1280, a quarter (1500) is not.
    EXPECT_FALSE(keeps(750, 500));
    EXPECT_TRUE(keeps(1500, 1000));
    // A quarter of a 12 MP photo (1068 x 712) is not enough: it is decoded at half.
    EXPECT_FALSE(keeps(1068, 712));
    EXPECT_TRUE(keeps(1280, 853));
    // A tall picture is limited by its height.
    EXPECT_TRUE(keeps(600, 960));
    EXPECT_FALSE(keeps(600, 959));
}
