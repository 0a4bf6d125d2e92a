#include "imaging/FastResampler.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/CpuInfo.h"
#include "imaging/ExactMath.h"
#include "imaging/KernelAxis.h"
#include "imaging/RowBands.h"
#include "imaging/RowWindow.h"
#include "imaging/simd/RowKernels.h"

namespace velorin {

namespace {

constexpr int32_t kOne = 131072;  // 17-bit fractions

struct ColumnStep {
    int32_t q, phi;
    TExactDivider divide;  // by the count of the column's box
};

// Each target column's source column and fraction when enlarging, and its box when shrinking.
struct TColumns {
    std::vector<ColumnStep> steps;
    std::vector<TBoxSpan> boxes;
};

TColumns MakeColumns(int32_t W, int32_t w)
{
    const double fx = static_cast<double>(w) / W;
    TColumns cols;
    cols.steps.reserve(static_cast<size_t>(w));
    cols.boxes.reserve(static_cast<size_t>(w));
    for (int32_t i = 0; i < w; ++i) {
        double p = i / fx;
        int32_t q = TruncToInt32(p);
        int32_t phi = TruncToInt32((p - q) * kOne);
        int32_t r = TruncToInt32(std::min(i + 1, w - 1) / fx + 0.0000000001);
        q = std::min(q, W - 1);
        r = std::clamp(r, 0, W - 1);
        const uint32_t count = static_cast<uint32_t>(std::max(r - q + 1, 1));
        cols.steps.push_back({q, phi, TExactDivider(count, 255 * uint64_t{count})});
        cols.boxes.push_back({q, r});
    }
    return cols;
}

// The source rows target row k reads: the two it interpolates between when enlarging, else the
// box from its first row to the next target row's first row.
void RowSpan(int32_t k, int32_t H, int32_t h, double fy, int32_t& lo, int32_t& hi)
{
    if (fy > 1.0) {
        lo = std::min(TruncToInt32(k / fy), H - 1);
        hi = std::min(lo + 1, H - 1);
    } else {
        lo = std::min(TruncToInt32(k / fy), H - 1);
        hi = std::clamp(TruncToInt32(std::min(k + 1, h - 1) / fy), lo, H - 1);
    }
}

// Target rows [from, to): each band makes the source rows it reads, so bands are independent. The
// window holds the widest span from the start, so while spans move down every row is made once.
template <int N>
void RunBand(const TRowSource& sourceRow, int32_t W, int32_t H, TImageBuffer& target, const TProgressFn& progress,
             int32_t from, int32_t to, const TRowKernels& kernels)
{
    const int32_t w = target.Width(), h = target.Height();
    const double fx = static_cast<double>(w) / W;
    const double fy = static_cast<double>(h) / H;
    const double F = 100.0 / (H + h + 0.5);

    const TColumns cols = MakeColumns(W, w);
    const std::vector<ColumnStep>& steps = cols.steps;
    const std::vector<TBoxSpan>& boxes = cols.boxes;

    // Horizontal pass on demand: only the source rows the current target row reads are held.
    const int32_t scratchRow = ((w * N * 8 + 31) / 32) * 4;
    std::vector<uint32_t> boxSums;
    std::vector<uint8_t> planes;
    // Where the level sums rows as bytes, the boxes go through the kernel engine's byte groups as
    // weights 1; their means are the same integer quotients.
    TKernelAxis boxAxis;
    const TByteGroups* groups = nullptr;
    int32_t stride = 0;
    if (N == 3 && fx <= 1.0) {
        if (kernels.byteRow) {
            boxAxis = MakeBoxAxis(boxes);
            groups = boxAxis.Groups(kernels.byteGroup);
        }
        stride = groups ? std::max(W, groups->maxEnd) + 16 : W + 16;
        boxSums.assign(static_cast<size_t>(w) * 3, 0);
        planes.assign(3 * static_cast<size_t>(stride), 0);
    }
    TRowWindow window(scratchRow, [&](int32_t y, uint8_t* d) {
        const uint8_t* s = sourceRow(y);
        if (fx > 1.0) {
            for (int32_t i = 0; i < w; ++i) {
                const ColumnStep& st = steps[i];
                const uint8_t* a = s + N * st.q;
                const uint8_t* b = s + N * std::min(st.q + 1, W - 1);
                for (int c = 0; c < N; ++c) d[N * i + c] = static_cast<uint8_t>(a[c] + (((b[c] - a[c]) * st.phi) >> 17));
            }
        } else if (N == 3 && groups) {
            kernels.byteRow(groups->Row(w, stride), s, W, planes.data(), d);
            for (const int32_t i : groups->plain) {
                uint32_t sum[3] = {};
                for (int32_t x = boxes[i].first; x <= boxes[i].last; ++x)
                    for (int c = 0; c < 3; ++c) sum[c] += s[3 * x + c];
                for (int c = 0; c < 3; ++c) d[3 * i + c] = static_cast<uint8_t>(steps[i].divide(sum[c]));
            }
        } else if constexpr (N == 3) {
            kernels.boxSums3(s, W, boxes.data(), w, boxSums.data(), planes.data());
            for (int32_t i = 0; i < w; ++i)
                for (int c = 0; c < 3; ++c) d[3 * i + c] = static_cast<uint8_t>(steps[i].divide(boxSums[3 * i + c]));
        } else {
            for (int32_t i = 0; i < w; ++i) {
                const ColumnStep& st = steps[i];
                uint32_t sum = 0;
                for (int32_t x = boxes[i].first; x <= boxes[i].last; ++x) sum += s[x];
                d[i] = static_cast<uint8_t>(st.divide(sum));
            }
        }
    });

    window.Reserve(WalkSpans(from, to, [&](int32_t k, int32_t& lo, int32_t& hi) { RowSpan(k, H, h, fy, lo, hi); }).widest);

    std::vector<uint32_t> sum(static_cast<size_t>(w) * N);
    uint32_t inverseOf = 0;  // the box height whose reciprocal `inverse` is
    float inverse = 0.0f;
    int last = -1;
    for (int32_t k = from; k < to; ++k) {
        uint8_t* d = target.Row(k);
        int32_t lo, hi;
        RowSpan(k, H, h, fy, lo, hi);
        if (fy > 1.0) {
            double p = k / fy;
            int32_t q = lo;
            int32_t phi = TruncToInt32((p - q) * kOne);
            const int32_t q1 = hi;
            window.Cover(q, q1);
            const uint8_t* a = window.Row(q);
            const uint8_t* b = window.Row(q1);
            for (int32_t i = 0; i < w * N; ++i) d[i] = static_cast<uint8_t>(a[i] + (((b[i] - a[i]) * phi) >> 17));
        } else {
            window.Cover(lo, hi);
            std::fill(sum.begin(), sum.end(), 0);
            for (int32_t y = lo; y <= hi; ++y) {
                const uint8_t* s = window.Row(y);
                for (int32_t i = 0; i < w * N; ++i) sum[i] += s[i];
            }
            const uint32_t count = static_cast<uint32_t>(hi - lo + 1);
            if (count != inverseOf) inverse = CheckedReciprocal(static_cast<int32_t>(inverseOf = count));
            if (inverse != 0.0f) {  // the same quotients as a product, which vectorises
                for (int32_t i = 0; i < w * N; ++i) d[i] = static_cast<uint8_t>(ProductByte(sum[i], inverse));
            } else {
                const TExactDivider divide(count, 255 * uint64_t{count});
                for (int32_t i = 0; i < w * N; ++i) d[i] = static_cast<uint8_t>(divide(sum[i]));
            }
        }
        if (progress) {
            const int p = static_cast<int>((H + h) * (static_cast<double>(k + 1 - from) / (to - from)) * F);
            if (p != last) progress(last = p);
        }
    }
}

template <int N>
void Run(TImageBuffer& source, TImageBuffer& target, const TProgressFn& progress, int workers)
{
    const int32_t W = source.Width(), H = source.Height();
    const TRowSource rows = [&source](int32_t y) -> const uint8_t* { return source.Row(y); };
    const TRowKernels& kernels = RowKernels(SimdLevel());
    RunRowBands(source, target, workers, [&](int32_t from, int32_t to, bool first) {
        RunBand<N>(rows, W, H, target, first ? progress : TProgressFn{}, from, to, kernels);
    });
}

}  // namespace

void FastResample(TImageBuffer& source, TImageBuffer& target, const TProgressFn& progress, int workers)
{
    if (source.IsEmpty() || target.IsEmpty()) return;
    if (source.Width() == target.Width() && source.Height() == target.Height()) {
        target.Assign(source);
        return;
    }
    if (source.PixelFormat() == pf8g) Run<1>(source, target, progress, workers);
    else Run<3>(source, target, progress, workers);
}

bool FastResampleForward(int32_t W, int32_t H, const TRowSource& sourceRow, TImageBuffer& target)
{
    const int32_t w = target.Width(), h = target.Height();
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0 || target.PixelFormat() != pf24RGB || (W == w && H == h)) return false;
    const double fy = static_cast<double>(h) / H;
    if (!WalkSpans(0, h, [&](int32_t k, int32_t& lo, int32_t& hi) { RowSpan(k, H, h, fy, lo, hi); }).forward) return false;
    RunBand<3>(sourceRow, W, H, target, {}, 0, h, RowKernels(SimdLevel()));
    return true;
}

}  // namespace velorin
