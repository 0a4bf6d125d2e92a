#include "imaging/FastResampler.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "imaging/CpuInfo.h"
#include "imaging/ExactMath.h"
#include "imaging/PlaneSplit.h"
#include "imaging/RowWindow.h"

namespace velorin {

namespace {

constexpr int32_t kOne = 131072;  // 17-bit fractions

struct ColumnStep {
    int32_t q, phi, r;
    TExactDivider divide;
};

// Box sums of one row of three channels, column after column; the integer sums do not depend on
// the order of their additions.
void BoxRow3(const uint8_t* s, const std::vector<ColumnStep>& steps, int32_t w, uint8_t* d)
{
    for (int32_t i = 0; i < w; ++i) {
        const ColumnStep& st = steps[i];
        uint32_t sum[3] = {};
        for (int32_t x = st.q; x <= st.r; ++x)
            for (int c = 0; c < 3; ++c) sum[c] += s[3 * x + c];
        for (int c = 0; c < 3; ++c) d[3 * i + c] = static_cast<uint8_t>(st.divide(sum[c]));
    }
}

#if defined(__x86_64__)
// The row split into blue, green and red byte planes, then each box summed sixteen bytes at a time
// with `psadbw`, the bytes past the box masked off. `planes` holds 3 x (W + 16) bytes, so every
// sixteen-byte load stays inside it.
__attribute__((target("ssse3"))) void BoxRow3Ssse3(const uint8_t* s, int32_t W, const std::vector<ColumnStep>& steps,
                                                   int32_t w, uint8_t* d, std::vector<uint8_t>& planes)
{
    const size_t stride = static_cast<size_t>(W) + 16;
    if (planes.size() != 3 * stride) planes.assign(3 * stride, 0);
    uint8_t* plane[3] = {planes.data(), planes.data() + stride, planes.data() + 2 * stride};
    int32_t x = 0;
    for (; x + 16 <= W; x += 16) {
        __m128i split[3];
        SplitSixteenPixels(s + 3 * x, split);
        for (int c = 0; c < 3; ++c) _mm_storeu_si128(reinterpret_cast<__m128i*>(plane[c] + x), split[c]);
    }
    for (; x < W; ++x)
        for (int c = 0; c < 3; ++c) plane[c][x] = s[3 * x + c];

    alignas(16) static const uint8_t kKeep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const __m128i zero = _mm_setzero_si128();
    for (int32_t i = 0; i < w; ++i) {
        const ColumnStep& st = steps[i];
        int32_t at = st.q;
        int32_t left = st.r - st.q + 1;
        __m128i acc[3] = {zero, zero, zero};
        for (; left > 0; left -= 16, at += 16) {
            // The first min(left, 16) bytes of the load count.
            const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - std::min(left, 16)));
            for (int c = 0; c < 3; ++c) {
                const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(plane[c] + at)), keep);
                acc[c] = _mm_add_epi64(acc[c], _mm_sad_epu8(v, zero));
            }
        }
        for (int c = 0; c < 3; ++c) {
            const __m128i total = _mm_add_epi64(acc[c], _mm_unpackhi_epi64(acc[c], acc[c]));
            d[3 * i + c] = static_cast<uint8_t>(st.divide(static_cast<uint32_t>(_mm_cvtsi128_si64(total))));
        }
    }
}
#endif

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
             int32_t from, int32_t to)
{
    const int32_t w = target.Width(), h = target.Height();
    const double fx = static_cast<double>(w) / W;
    const double fy = static_cast<double>(h) / H;
    const double F = 100.0 / (H + h + 0.5);

    std::vector<ColumnStep> steps;
    steps.reserve(static_cast<size_t>(w));
    for (int32_t i = 0; i < w; ++i) {
        double p = i / fx;
        int32_t q = TruncToInt32(p);
        int32_t phi = TruncToInt32((p - q) * kOne);
        int32_t r = TruncToInt32(std::min(i + 1, w - 1) / fx + 0.0000000001);
        q = std::min(q, W - 1);
        r = std::clamp(r, 0, W - 1);
        const uint32_t count = static_cast<uint32_t>(std::max(r - q + 1, 1));
        steps.push_back({q, phi, r, TExactDivider(count, 255 * uint64_t{count})});
    }

    // Horizontal pass on demand: only the source rows the current target row reads are held.
    const int32_t scratchRow = ((w * N * 8 + 31) / 32) * 4;
    std::vector<uint8_t> planes;
    TRowWindow window(scratchRow, [&](int32_t y, uint8_t* d) {
        const uint8_t* s = sourceRow(y);
        if (fx > 1.0) {
            for (int32_t i = 0; i < w; ++i) {
                const ColumnStep& st = steps[i];
                const uint8_t* a = s + N * st.q;
                const uint8_t* b = s + N * std::min(st.q + 1, W - 1);
                for (int c = 0; c < N; ++c) d[N * i + c] = static_cast<uint8_t>(a[c] + (((b[c] - a[c]) * st.phi) >> 17));
            }
        } else if constexpr (N == 3) {
#if defined(__x86_64__)
            if (SimdLevel() >= TSimdLevel::Ssse3) {
                BoxRow3Ssse3(s, W, steps, w, d, planes);
                return;
            }
#endif
            BoxRow3(s, steps, w, d);
        } else {
            for (int32_t i = 0; i < w; ++i) {
                const ColumnStep& st = steps[i];
                uint32_t sum = 0;
                for (int32_t x = st.q; x <= st.r; ++x) sum += s[x];
                d[i] = static_cast<uint8_t>(st.divide(sum));
            }
        }
    });

    window.Reserve(WalkSpans(from, to, [&](int32_t k, int32_t& lo, int32_t& hi) { RowSpan(k, H, h, fy, lo, hi); }).widest);

    std::vector<uint32_t> sum(static_cast<size_t>(w) * N);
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
            const TExactDivider divide(count, 255 * uint64_t{count});
            for (int32_t i = 0; i < w * N; ++i) d[i] = static_cast<uint8_t>(divide(sum[i]));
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
    const int32_t h = target.Height();
    const bool single = source.Location() == slTempFile || target.Location() == slTempFile;
    const int T = single ? 1 : std::clamp(workers, 1, std::max(1, h));
    const int32_t W = source.Width(), H = source.Height();
    const TRowSource rows = [&source](int32_t y) -> const uint8_t* { return source.Row(y); };
    if (T == 1) {
        RunBand<N>(rows, W, H, target, progress, 0, h);
        return;
    }
    const int32_t q = h / T;
    std::vector<std::thread> pool;
    for (int t = 0; t < T; ++t) {
        const int32_t from = t * q, to = t == T - 1 ? h : from + q;
        pool.emplace_back([&, t, from, to] { RunBand<N>(rows, W, H, target, t == 0 ? progress : TProgressFn{}, from, to); });
    }
    for (auto& th : pool) th.join();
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
    RunBand<3>(sourceRow, W, H, target, {}, 0, h);
    return true;
}

}  // namespace velorin
