#include "imaging/KernelAxis.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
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
        // Mirrored edge columns read some pixels twice and not in order: their weights are added
        // per pixel, which gives the same integer sums.
        int32_t first = INT32_MAX, last = INT32_MIN;
        for (int32_t n = a; n < b; ++n) {
            first = std::min(first, cols.entries[n].index);
            last = std::max(last, cols.entries[n].index);
        }
        std::vector<int32_t> run(static_cast<size_t>(last - first + 1), 0);
        for (int32_t n = a; n < b; ++n) run[static_cast<size_t>(cols.entries[n].index - first)] += cols.entries[n].weight;
        if (std::any_of(run.begin(), run.end(), [](int32_t v) { return v < -32768 || v > 32767; })) {
            d.plain.push_back(i);
            continue;
        }
        const int32_t padded = (last - first + 1 + 7) / 8 * 8;
        d.start[i] = first;
        d.taps[i] = padded;
        d.offset[i] = static_cast<int32_t>(d.weights.size());
        d.weights.resize(d.weights.size() + static_cast<size_t>(padded), 0);
        std::copy(run.begin(), run.end(), d.weights.begin() + d.offset[i]);
        d.maxEnd = std::max(d.maxEnd, first + padded);
    }
    return d;
}

}  // namespace

namespace {

// Whether that byte is the integer quotient min(sum / divisor, 255) for every sum from 0 up. The
// byte only grows with the sum, so it is enough that each quotient q from 1 to 255 begins where it
// should: the sum q x divisor gives at least q, the sum one below it at most q - 1.
bool QuotientsHold(int32_t divisor, float inverse)
{
    for (int64_t q = 1; q <= 255; ++q)
        if (ProductByte(q * divisor, inverse) < q || ProductByte(q * divisor - 1, inverse) > q - 1) return false;
    return true;
}

}  // namespace

float CheckedReciprocal(int32_t divisor)
{
    // The weights of a shrink sum to about 256; far larger divisors leave too little of a float's
    // precision for the fractions.
    if (divisor < 1 || divisor > (1 << 16)) return 0.0f;
    float inverse = static_cast<float>(1.0 / divisor);
    for (int attempt = 0; attempt < 8; ++attempt, inverse = std::nextafter(inverse, 1.0f))
        if (QuotientsHold(divisor, inverse)) return inverse;
    return 0.0f;
}

namespace {

// The byte layout of the dense columns in groups of `group`, or an unusable one. `pairSums`: the
// kernel adds pairs of products in 16 bits first, so no lane may leave that range.
TByteGroups MakeByteGroups(const TDenseColumns& dense, const std::vector<float>& inverse, int32_t w, int32_t group,
                           bool pairSums)
{
    TByteGroups groups;
    groups.columns = group;
    const int32_t count = (w + group - 1) / group;
    groups.start.assign(static_cast<size_t>(group * count), 0);
    groups.steps.assign(static_cast<size_t>(count), 0);
    groups.offset.assign(static_cast<size_t>(count), 0);
    groups.inverse.assign(static_cast<size_t>(4 * group * count), 1.0f);
    std::vector<int32_t> taps(static_cast<size_t>(w), 0);  // 0 for a column the groups leave alone
    for (int32_t i = 0; i < w; ++i) {
        const int16_t* wt = dense.weights.data() + dense.offset[i];
        int32_t lane[8] = {};
        bool fits = dense.taps[i] > 0 && inverse[static_cast<size_t>(i)] != 0.0f;
        for (int32_t k = 0; fits && k < dense.taps[i]; ++k) {
            fits = wt[k] >= -128 && wt[k] <= 127;
            lane[(k % 16) / 2] += std::abs(wt[k]);
        }
        for (const int32_t sum : lane) fits = fits && (!pairSums || sum <= 128);
        if (!fits) {
            // The plain entries overwrite what the group gives: the few mirrored edge columns of a
            // shrink, whose folded weights are larger.
            groups.plain.push_back(i);
            if (dense.taps[i] > 0 && static_cast<int32_t>(groups.plain.size()) > w / 8 + 8) return {};
            continue;
        }
        taps[static_cast<size_t>(i)] = dense.taps[i];
        groups.start[static_cast<size_t>(i)] = dense.start[i];
        std::fill_n(groups.inverse.begin() + 4 * i, 4, inverse[static_cast<size_t>(i)]);
    }
    for (int32_t p = 0; p < count; ++p) {
        int32_t steps = 0;
        for (int32_t i = group * p; i < std::min(w, group * p + group); ++i)
            steps = std::max(steps, (taps[static_cast<size_t>(i)] + 15) / 16);
        groups.steps[p] = steps;
        groups.offset[p] = static_cast<int32_t>(groups.weights.size());
        groups.weights.resize(groups.weights.size() + static_cast<size_t>(16 * group * steps), 0);
        for (int32_t lane = 0; lane < group && group * p + lane < w; ++lane) {
            const int32_t i = group * p + lane;
            for (int32_t k = 0; k < taps[static_cast<size_t>(i)]; ++k)
                groups.weights[static_cast<size_t>(groups.offset[p] + 16 * group * (k / 16) + 16 * lane + k % 16)] =
                    static_cast<int8_t>(dense.weights[static_cast<size_t>(dense.offset[i] + k)]);
            groups.maxEnd = std::max(groups.maxEnd, groups.start[static_cast<size_t>(i)] + 16 * steps);
        }
        groups.maxEnd = std::max(groups.maxEnd, 16 * steps);  // a column left alone reads from 0
    }
    groups.usable = true;
    return groups;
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

namespace {

void AddReciprocals(TKernelAxis& axis)
{
    std::map<int32_t, float> reciprocals;
    for (const int32_t sum : axis.list.weightSum) {
        const int32_t divisor = sum != 0 ? sum : 256;
        auto known = reciprocals.find(divisor);
        if (known == reciprocals.end()) known = reciprocals.emplace(divisor, CheckedReciprocal(divisor)).first;
        axis.inverse.push_back(known->second);
    }
}

void AddByteGroups(TKernelAxis& axis, int32_t target)
{
    axis.dense = MakeDenseColumns(axis.list, target);
    axis.pairs = MakeByteGroups(axis.dense, axis.inverse, target, 2, true);
    axis.quads = MakeByteGroups(axis.dense, axis.inverse, target, 4, false);
}

}  // namespace

TKernelAxis MakeBoxAxis(const std::vector<TBoxSpan>& boxes)
{
    TKernelAxis axis;
    for (const TBoxSpan& box : boxes) {
        axis.list.first.push_back(static_cast<int32_t>(axis.list.entries.size()));
        for (int32_t x = box.first; x <= box.last; ++x) axis.list.entries.push_back({x, 1});
        axis.list.weightSum.push_back(std::max(box.last - box.first + 1, 1));
    }
    axis.list.first.push_back(static_cast<int32_t>(axis.list.entries.size()));
    AddReciprocals(axis);
    AddByteGroups(axis, static_cast<int32_t>(boxes.size()));
    return axis;
}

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
    AddReciprocals(*axis);
    if (columns) AddByteGroups(*axis, target);
    const std::lock_guard<std::mutex> lock(mutex);
    // Another thread may have kept the same geometry meanwhile: one object for it, never two.
    for (const auto& [k, made] : kept)
        if (k == key) return made;
    if (kept.size() == kKeptAxes) kept.erase(kept.begin());
    kept.emplace_back(key, axis);
    return axis;
}

}  // namespace velorin
