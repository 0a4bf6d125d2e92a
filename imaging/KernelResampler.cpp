#include "imaging/KernelResampler.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "imaging/ExactMath.h"

namespace velorin {

namespace {

double ScaleFactor(int32_t source, int32_t target)
{
    if (source == 1 || target == 1) return static_cast<double>(target) / source;
    return static_cast<double>(target - 1) / (source - 1);
}

int32_t MirrorIndex(int64_t j, int32_t length)
{
    if (j < 0) j = -j;
    else if (j >= length) j = 2 * static_cast<int64_t>(length) - 1 - j;
    return static_cast<int32_t>(std::clamp<int64_t>(j, 0, length - 1));
}

// Plain raster between the passes: target width x source height, rows padded to 4 bytes.
struct TWorkBitmap {
    int32_t rowLength = 0;
    std::vector<uint8_t> bits;
    uint8_t* Row(int32_t y) { return bits.data() + static_cast<size_t>(rowLength) * y; }
    void Allocate(int32_t width, int32_t height, int channels)
    {
        rowLength = ((width * channels * 8 + 31) / 32) * 4;
        bits.assign(static_cast<size_t>(rowLength) * height, 0);
    }
};

template <int N>
void HorizontalRow(const uint8_t* src, uint8_t* dst, const TContributorList& cols, int32_t w)
{
    for (int32_t i = 0; i < w; ++i) {
        int32_t sum[N] = {};
        const TContributor* e = cols.entries.data() + cols.first[i];
        const TContributor* end = cols.entries.data() + cols.first[i + 1];
        for (; e != end; ++e) {
            const uint8_t* p = src + N * e->index;
            for (int c = 0; c < N; ++c) sum[c] += e->weight * p[c];
        }
        int32_t s = cols.weightSum[i];
        if (s == 0) s = 256;
        for (int c = 0; c < N; ++c) dst[N * i + c] = ClampByte(sum[c] / s);
    }
}

// One target row of the vertical pass: entries outer, columns inner, so the inner loop vectorises.
void VerticalRow(TWorkBitmap& scratch, const TContributorList& rows, int32_t k, int32_t count, uint8_t* dst,
                 std::vector<int32_t>& acc)
{
    std::fill(acc.begin(), acc.begin() + count, 0);
    int32_t* a = acc.data();
    for (int32_t n = rows.first[k]; n < rows.first[k + 1]; ++n) {
        const TContributor e = rows.entries[n];
        const uint8_t* p = scratch.Row(e.index);
        const int32_t wgt = e.weight;
        for (int32_t i = 0; i < count; ++i) a[i] += wgt * p[i];
    }
    const int32_t s = rows.weightSum[k];
    const int32_t div = s != 0 ? s : 256;
    for (int32_t i = 0; i < count; ++i) dst[i] = ClampByte(a[i] / div);
}

}  // namespace

TContributorList BuildContributors(int32_t sourceLength, int32_t targetLength, TResampleFilter filter)
{
    TContributorList list;
    const double s = KernelSupport(filter);
    const double scale = ScaleFactor(sourceLength, targetLength);
    list.first.reserve(static_cast<size_t>(targetLength) + 1);
    list.weightSum.reserve(static_cast<size_t>(targetLength));
    for (int32_t i = 0; i < targetLength; ++i) {
        list.first.push_back(static_cast<int32_t>(list.entries.size()));
        const double center = i / scale;
        double support = s, f = 1.0;
        if (scale < 1.0) {
            support = s / scale;
            f = 1.0 / scale;
        }
        const int64_t from = static_cast<int64_t>(std::floor(center - support));
        const int64_t to = static_cast<int64_t>(std::ceil(center + support));
        int32_t sum = 0;
        for (int64_t j = from; j <= to; ++j) {
            int32_t weight;
            if (scale >= 1.0)
                weight = static_cast<int32_t>(RoundHalfEven(KernelValue(filter, center - j) * 256.0));
            else
                weight = static_cast<int32_t>(RoundHalfEven(KernelValue(filter, (center - j) / f) * 256.0 / f));
            if (weight == 0) continue;
            list.entries.push_back({MirrorIndex(j, sourceLength), weight});
            sum += weight;
        }
        list.weightSum.push_back(sum);
    }
    list.first.push_back(static_cast<int32_t>(list.entries.size()));
    return list;
}

void KernelResample24(TImageBuffer& source, TImageBuffer& target, TResampleFilter filter, int workers,
                      const TProgressFn& progress)
{
    const int32_t W = source.Width(), H = source.Height(), w = target.Width(), h = target.Height();
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return;
    const TContributorList cols = BuildContributors(W, w, filter);
    TWorkBitmap scratch;
    scratch.Allocate(w, H, 3);

    const int T = source.Location() == slTempFile ? 1 : std::max(1, workers);
    const double F = 100.0 / (H + h + 0.5);
    std::atomic<int> lastReported{-1};
    auto report = [&](double rowsDone) {
        if (!progress) return;
        int p = static_cast<int>(rowsDone * F);
        if (p != lastReported.exchange(p)) progress(p);
    };

    // First pass: rows split into T ranges, the last taking the remainder.
    auto firstPass = [&](int t, int32_t from, int32_t to) {
        for (int32_t y = from; y < to; ++y) {
            HorizontalRow<3>(source.Row(y), scratch.Row(y), cols, w);
            if (t == 0) report(static_cast<double>(y - from) * T + 1);
        }
    };
    const int32_t q = H / T;
    {
        std::vector<std::thread> pool;
        for (int t = 0; t < T; ++t) {
            int32_t from = t * q, to = (t == T - 1) ? H : from + q;
            pool.emplace_back(firstPass, t, from, to);
        }
        for (auto& th : pool) th.join();
    }

    const TContributorList rows = BuildContributors(H, h, filter);
    // The second pass writes disjoint target rows, so it may be spread too when the target allows it.
    const int T2 = target.Location() == slTempFile ? 1 : std::min<int>(std::max(1, workers), h);
    auto secondPass = [&](int t, int32_t from, int32_t to) {
        std::vector<int32_t> acc(static_cast<size_t>(w) * 3);
        for (int32_t k = from; k < to; ++k) {
            VerticalRow(scratch, rows, k, w * 3, target.Row(k), acc);
            if (t == 0) report(H + static_cast<double>(k - from) * T2 + 1);
        }
    };
    if (T2 == 1) {
        secondPass(0, 0, h);
    } else {
        const int32_t q2 = h / T2;
        std::vector<std::thread> pool;
        for (int t = 0; t < T2; ++t) {
            int32_t from = t * q2, to = (t == T2 - 1) ? h : from + q2;
            pool.emplace_back(secondPass, t, from, to);
        }
        for (auto& th : pool) th.join();
    }
}

void KernelResample8(TImageBuffer& source, TImageBuffer& target, TResampleFilter filter,
                     const TProgressFn& progress)
{
    const int32_t W = source.Width(), H = source.Height(), w = target.Width(), h = target.Height();
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return;
    const TContributorList cols = BuildContributors(W, w, filter);
    TWorkBitmap scratch;
    scratch.Allocate(w, H, 1);
    const double F = 100.0 / (H + h + 0.5);
    int last = -1;
    auto report = [&](double rowsDone) {
        if (!progress) return;
        int p = static_cast<int>(rowsDone * F);
        if (p != last) progress(last = p);
    };
    for (int32_t y = 0; y < H; ++y) {
        HorizontalRow<1>(source.Row(y), scratch.Row(y), cols, w);
        report(y + 1);
    }
    const TContributorList rows = BuildContributors(H, h, filter);
    std::vector<int32_t> acc(static_cast<size_t>(w));
    for (int32_t k = 0; k < h; ++k) {
        VerticalRow(scratch, rows, k, w, target.Row(k), acc);
        report(H + k + 1);
    }
}

}  // namespace velorin
