#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "imaging/RowBands.h"

using namespace velorin;

namespace {

struct TBandSeen {
    int32_t from, to;
    bool first;
    bool onCaller;
    bool operator<(const TBandSeen& o) const { return std::tie(from, to) < std::tie(o.from, o.to); }
};

std::vector<TBandSeen> Bands(int32_t rows, int workers, bool fileStore)
{
    TImageBuffer source, target;
    if (fileStore) source.SetFileStoreThreshold(1);
    source.Allocate(4, 4, pf24RGB);
    target.Allocate(4, rows, pf24RGB);
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<TBandSeen> seen;
    RunRowBands(source, target, workers, [&](int32_t from, int32_t to, bool first) {
        const std::lock_guard<std::mutex> lock(mutex);
        seen.push_back({from, to, first, std::this_thread::get_id() == caller});
    });
    std::sort(seen.begin(), seen.end());
    return seen;
}

}  // namespace

// The bands cover every row once, only the top one reports, and they run away from the caller
// unless a single band is all there may be.
TEST(RowBands, SplitRowsIntoOneBandPerWorker)
{
    struct Case {
        int32_t rows;
        int workers;
        bool fileStore;
        std::vector<std::pair<int32_t, int32_t>> bands;
        bool onCaller;
    } cases[] = {
        {10, 1, false, {{0, 10}}, true},
        {10, 0, false, {{0, 10}}, true},
        {10, 3, false, {{0, 3}, {3, 6}, {6, 10}}, false},
        {3, 8, false, {{0, 1}, {1, 2}, {2, 3}}, false},  // never more bands than rows
        {10, 3, true, {{0, 10}}, true},                  // a file store's rows are reached one at a time
    };
    for (const Case& c : cases) {
        const std::vector<TBandSeen> seen = Bands(c.rows, c.workers, c.fileStore);
        ASSERT_EQ(seen.size(), c.bands.size()) << c.rows << " rows, " << c.workers << " workers";
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(std::make_pair(seen[i].from, seen[i].to), c.bands[i]) << c.rows << " rows, band " << i;
            EXPECT_EQ(seen[i].first, i == 0) << c.rows << " rows, band " << i;
            EXPECT_EQ(seen[i].onCaller, c.onCaller) << c.rows << " rows, band " << i;
        }
    }
}
