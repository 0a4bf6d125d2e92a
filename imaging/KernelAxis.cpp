#include "imaging/KernelAxis.h"

#include <algorithm>
#include <mutex>
#include <tuple>

namespace velorin {

namespace {

TDenseColumns MakeDenseColumns(const TContributorList& cols, int32_t w)
{
    TDenseColumns d;
    d.start.assign(static_cast<size_t>(w), 0);
    d.taps.assign(static_cast<size_t>(w), 0);
    d.offset.assign(static_cast<size_t>(w), 0);
    for (int32_t i = 0; i < w; ++i) {
        const int32_t a = cols.first[i], b = cols.first[i + 1];
        if (a == b) {
            d.plain.push_back(i);
            continue;
        }
        bool dense = true;
        for (int32_t n = a; n < b; ++n) {
            const TContributor e = cols.entries[n];
            if ((n > a && e.index <= cols.entries[n - 1].index) || e.weight < -32768 || e.weight > 32767) dense = false;
        }
        if (!dense) {
            d.plain.push_back(i);
            continue;
        }
        const int32_t first = cols.entries[a].index, span = cols.entries[b - 1].index - first + 1;
        const int32_t padded = (span + 7) / 8 * 8;
        d.start[i] = first;
        d.taps[i] = padded;
        d.offset[i] = static_cast<int32_t>(d.weights.size());
        d.weights.resize(d.weights.size() + static_cast<size_t>(padded), 0);
        for (int32_t n = a; n < b; ++n)
            d.weights[static_cast<size_t>(d.offset[i] + cols.entries[n].index - first)] = static_cast<int16_t>(cols.entries[n].weight);
        d.maxEnd = std::max(d.maxEnd, first + padded);
    }
    return d;
}

struct TAxisKey {
    int32_t source, target;
    TResampleFilter filter;
    bool columns;
    bool operator==(const TAxisKey& o) const
    {
        return std::tie(source, target, filter, columns) == std::tie(o.source, o.target, o.filter, o.columns);
    }
};

// A run resizes to one or two target sizes, so a handful of geometries covers the photos of a
// camera or two in both orientations; the oldest goes first.
constexpr size_t kKeptAxes = 16;

}  // namespace

std::shared_ptr<const TKernelAxis> SharedKernelAxis(int32_t source, int32_t target, TResampleFilter filter,
                                                    bool columns)
{
    static std::mutex mutex;
    static std::vector<std::pair<TAxisKey, std::shared_ptr<const TKernelAxis>>> kept;
    const TAxisKey key{source, target, filter, columns};
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (size_t n = 0; n < kept.size(); ++n)
            if (kept[n].first == key) {
                auto axis = kept[n].second;
                std::rotate(kept.begin() + static_cast<std::ptrdiff_t>(n), kept.begin() + static_cast<std::ptrdiff_t>(n) + 1, kept.end());
                return axis;
            }
    }
    // Made outside the lock: two threads asking for a new geometry at once both make it, and the
    // same weights come out either way.
    auto axis = std::make_shared<TKernelAxis>();
    axis->list = BuildContributors(source, target, filter);
    if (columns) axis->dense = MakeDenseColumns(axis->list, target);
    const std::lock_guard<std::mutex> lock(mutex);
    if (kept.size() == kKeptAxes) kept.erase(kept.begin());
    kept.emplace_back(key, axis);
    return axis;
}

}  // namespace velorin
