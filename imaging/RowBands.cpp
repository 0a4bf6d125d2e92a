#include "imaging/RowBands.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace velorin {

void RunRowBands(const TImageBuffer& source, const TImageBuffer& target, int workers, const TRowBand& band)
{
    const int32_t h = target.Height();
    const bool single = source.Location() == slTempFile || target.Location() == slTempFile;
    const int bands = single ? 1 : std::clamp(workers, 1, std::max(1, h));
    if (bands == 1) {
        band(0, h, true);
        return;
    }
    const int32_t q = h / bands;
    std::vector<std::thread> pool;
    for (int t = 0; t < bands; ++t) {
        const int32_t from = t * q, to = t == bands - 1 ? h : from + q;
        pool.emplace_back([&band, from, to, t] { band(from, to, t == 0); });
    }
    for (auto& th : pool) th.join();
}

}  // namespace velorin
