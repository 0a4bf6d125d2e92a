#include "imaging/KernelResampler.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <cmath>
#include <cstring>

#include "imaging/CpuInfo.h"
#include "imaging/ExactMath.h"
#include "imaging/KernelAxis.h"
#include "imaging/RowBands.h"
#include "imaging/RowWindow.h"
#include "imaging/simd/RowKernels.h"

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
    const uint8_t* Row(int32_t y) const { return bits.data() + static_cast<size_t>(rowLength) * y; }
    uint8_t* Row(int32_t y) { return bits.data() + static_cast<size_t>(rowLength) * y; }
    void Allocate(int32_t width, int32_t height, int channels)
    {
        rowLength = ((width * channels * 8 + 31) / 32) * 4;
        bits.assign(static_cast<size_t>(rowLength) * height, 0);
    }
};

// A column whose contributors are not one run of source pixels, through its entries.
void PlainColumn3(const uint8_t* src, uint8_t* dst, const TContributorList& cols, int32_t i)
{
    int32_t sum[3] = {};
    for (int32_t n = cols.first[i]; n < cols.first[i + 1]; ++n) {
        const TContributor e = cols.entries[n];
        for (int c = 0; c < 3; ++c) sum[c] += e.weight * src[3 * e.index + c];
    }
    int32_t s = cols.weightSum[i];
    if (s == 0) s = 256;
    for (int c = 0; c < 3; ++c) dst[3 * i + c] = ClampByte(sum[c] / s);
}

// One source row of three channels through the dense columns; `planes` is scratch of 3 x stride.
void HorizontalRow3Dense(const uint8_t* src, uint8_t* dst, const TKernelAxis& axis, int32_t W,
                         std::vector<int16_t>& planes, std::vector<uint8_t>& bytePlanes, const TRowKernels& kernels)
{
    const TContributorList& cols = axis.list;
    const TDenseColumns& dense = axis.dense;
    if (const TByteGroups* groups = kernels.byteRow ? axis.Groups(kernels.byteGroup) : nullptr) {
        const int32_t stride = std::max(W, groups->maxEnd) + 16;
        // As below: the pixels of each row overwrite the first W bytes of each plane, zeros stay behind.
        if (bytePlanes.size() != static_cast<size_t>(3) * stride) bytePlanes.assign(static_cast<size_t>(3) * stride, 0);
        kernels.byteRow(groups->Row(static_cast<int32_t>(dense.taps.size()), stride), src, W, bytePlanes.data(), dst);
        for (const int32_t i : groups->plain) PlainColumn3(src, dst, cols, i);
        return;
    }
    const int32_t stride = std::max(W, dense.maxEnd) + 8;
    // Pixels overwrite the first W entries of each plane every row; the zero padding behind stays.
    if (planes.size() != static_cast<size_t>(3) * stride) planes.assign(static_cast<size_t>(3) * stride, 0);
    int16_t* b = planes.data();
    int16_t* g = b + stride;
    int16_t* r = g + stride;
    kernels.splitPlanes16(src, W, b, g, r);
    kernels.denseRow(dense.Row(cols), b, g, r, dst);
    for (const int32_t i : dense.plain) PlainColumn3(src, dst, cols, i);
}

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

// Contributing rows the whole-row vertical kernel takes; a shrink by 100 has about 600.
constexpr int32_t kMaxVerticalTaps = 1024;

// One target row of the vertical pass: entries outer, columns inner, so the inner loop vectorises.
template <typename Rows>
void VerticalRowFrom(const Rows& scratch, const TContributorList& rows, float inverse, int32_t k, int32_t count,
                     uint8_t* dst, std::vector<int32_t>& acc, const TRowKernels& kernels)
{
    int32_t n = rows.first[k];
    const int32_t end = rows.first[k + 1];
    if (kernels.verticalRow && inverse != 0.0f && end - n <= kMaxVerticalTaps &&
        std::all_of(rows.entries.begin() + n, rows.entries.begin() + end,
                    [](const TContributor& e) { return e.weight >= -32768 && e.weight <= 32767; })) {
        const uint8_t* lines[kMaxVerticalTaps];
        int32_t weights[kMaxVerticalTaps];
        for (int32_t t = 0; t < end - n; ++t) {
            lines[t] = scratch.Row(rows.entries[n + t].index);
            weights[t] = rows.entries[n + t].weight;
        }
        kernels.verticalRow(lines, weights, end - n, inverse, count, dst);
        return;
    }
    std::fill(acc.begin(), acc.begin() + count, 0);
    int32_t* a = acc.data();
    // Two contributing rows at a time while their weights fit the 16 bits the vector kernels
    // multiply; integer sums, so the bytes are the plain loop's.
    for (; n + 1 < end; n += 2) {
        const TContributor e1 = rows.entries[n], e2 = rows.entries[n + 1];
        if (e1.weight < -32768 || e1.weight > 32767 || e2.weight < -32768 || e2.weight > 32767) break;
        kernels.addRowPair(scratch.Row(e1.index), scratch.Row(e2.index), e1.weight, e2.weight, a, count);
    }
    for (; n < end; ++n) {
        const TContributor e = rows.entries[n];
        const uint8_t* p = scratch.Row(e.index);
        const int32_t wgt = e.weight;
        for (int32_t i = 0; i < count; ++i) a[i] += wgt * p[i];
    }
    if (inverse != 0.0f) {  // the checked reciprocal gives the quotients, without a division per byte
        for (int32_t i = 0; i < count; ++i) dst[i] = static_cast<uint8_t>(ProductByte(a[i], inverse));
        return;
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

namespace {

// The rows a target row reads, as an inclusive range.
void SourceSpan(const TContributorList& rows, int32_t k, int32_t& lo, int32_t& hi)
{
    lo = INT32_MAX;
    hi = INT32_MIN;
    for (int32_t n = rows.first[k]; n < rows.first[k + 1]; ++n) {
        lo = std::min(lo, rows.entries[n].index);
        hi = std::max(hi, rows.entries[n].index);
    }
}

// One band of target rows: both passes, the first only for the source rows the band reads. The
// window is sized for the widest span up front, so while the spans move down the image every
// source row is asked for once, in increasing order.
template <int N>
void KernelBand(const TRowSource& sourceRow, int32_t W, TImageBuffer& target, const TKernelAxis& colAxis,
                const TKernelAxis& rowAxis, int32_t from, int32_t to, const std::function<void(int32_t)>& done,
                const TRowKernels& kernels)
{
    const int32_t w = target.Width();
    const int32_t rowBytes = ((w * N * 8 + 31) / 32) * 4;
    const TContributorList& cols = colAxis.list;
    const TContributorList& rows = rowAxis.list;
    std::vector<int16_t> planes;
    std::vector<uint8_t> bytePlanes;
    TRowWindow window(rowBytes, [&](int32_t y, uint8_t* dst) {
        if (N == 3) HorizontalRow3Dense(sourceRow(y), dst, colAxis, W, planes, bytePlanes, kernels);
        else HorizontalRow<N>(sourceRow(y), dst, cols, w);
    });
    window.Reserve(WalkSpans(from, to, [&](int32_t k, int32_t& lo, int32_t& hi) { SourceSpan(rows, k, lo, hi); }).widest);
    std::vector<int32_t> acc(static_cast<size_t>(w) * N);
    for (int32_t k = from; k < to; ++k) {
        int32_t lo, hi;
        SourceSpan(rows, k, lo, hi);
        if (lo > hi) {  // no contributor: the row is all zero, as an empty sum gives
            std::memset(target.Row(k), 0, static_cast<size_t>(w) * N);
        } else {
            window.Cover(lo, hi);
            VerticalRowFrom(window, rows, rowAxis.inverse[static_cast<size_t>(k)], k, w * N, target.Row(k), acc, kernels);
        }
        if (done) done(k - from + 1);
    }
}

}  // namespace

void KernelResample24(TImageBuffer& source, TImageBuffer& target, TResampleFilter filter, int workers,
                      const TProgressFn& progress)
{
    const int32_t W = source.Width(), H = source.Height(), w = target.Width(), h = target.Height();
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return;
    const auto colAxis = SharedKernelAxis(W, w, filter, true);
    const auto rowAxis = SharedKernelAxis(H, h, filter, false);
    const double F = 100.0 / (H + h + 0.5);
    int last = -1;
    auto report = [&](int32_t bandRowsDone, int32_t bandRows) {
        if (!progress) return;
        const int p = static_cast<int>((H + h) * (static_cast<double>(bandRowsDone) / bandRows) * F);
        if (p != last) progress(last = p);
    };
    const TRowKernels& kernels = RowKernels(SimdLevel());
    RunRowBands(source, target, workers, [&](int32_t from, int32_t to, bool first) {
        std::function<void(int32_t)> done;
        if (first) done = [&, n = to - from](int32_t k) { report(k, n); };
        KernelBand<3>([&](int32_t y) -> const uint8_t* { return source.Row(y); }, W, target, *colAxis, *rowAxis, from, to,
                      done, kernels);
    });
}

bool KernelResampleForward(int32_t W, int32_t H, const TRowSource& sourceRow, TImageBuffer& target,
                           TResampleFilter filter)
{
    const int32_t w = target.Width(), h = target.Height();
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0 || target.PixelFormat() != pf24RGB) return false;
    const auto rowAxis = SharedKernelAxis(H, h, filter, false);
    const TContributorList& rows = rowAxis->list;
    if (!WalkSpans(0, h, [&](int32_t k, int32_t& lo, int32_t& hi) { SourceSpan(rows, k, lo, hi); }).forward) return false;
    KernelBand<3>(sourceRow, W, target, *SharedKernelAxis(W, w, filter, true), *rowAxis, 0, h, {}, RowKernels(SimdLevel()));
    return true;
}

void KernelResample8(TImageBuffer& source, TImageBuffer& target, TResampleFilter filter,
                     const TProgressFn& progress)
{
    const int32_t W = source.Width(), H = source.Height(), w = target.Width(), h = target.Height();
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return;
    const auto colAxis = SharedKernelAxis(W, w, filter, false);
    const TContributorList& cols = colAxis->list;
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
    const auto rowAxis = SharedKernelAxis(H, h, filter, false);
    const TContributorList& rows = rowAxis->list;
    const TRowKernels& kernels = RowKernels(SimdLevel());
    std::vector<int32_t> acc(static_cast<size_t>(w));
    for (int32_t k = 0; k < h; ++k) {
        VerticalRowFrom(scratch, rows, rowAxis->inverse[static_cast<size_t>(k)], k, w, target.Row(k), acc, kernels);
        report(H + k + 1);
    }
}

}  // namespace velorin
