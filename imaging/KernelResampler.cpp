#include "imaging/KernelResampler.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <cmath>
#include <cstring>
#include <thread>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "imaging/CpuInfo.h"
#include "imaging/ExactMath.h"
#include "imaging/PlaneSplit.h"
#include "imaging/RowWindow.h"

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

// Columns whose contributors are consecutive source pixels (all but a few at the mirrored edges)
// get their weights laid out densely, zeros filling any dropped entry, so a row can be summed as
// dot products of 16-bit planes. Integer sums do not depend on their order: the bytes are those of
// the plain loop.
struct TDenseColumns {
    std::vector<int32_t> start, taps, offset;  // per column; taps 0 means "use the plain entries"
    std::vector<int16_t> weights;              // each column's run padded to a multiple of 8
    std::vector<int32_t> plain;                // the columns left to the plain entries
    int32_t maxEnd = 0;
};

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

// Three dot products of the same weights with the three channel planes.
void Dot16x3(const int16_t* b, const int16_t* g, const int16_t* r, const int16_t* w, int32_t n, int32_t sum[3])
{
#if defined(__x86_64__)
    __m128i ab = _mm_setzero_si128(), ag = _mm_setzero_si128(), ar = _mm_setzero_si128();
    for (int32_t k = 0; k < n; k += 8) {
        const __m128i wk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + k));
        ab = _mm_add_epi32(ab, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k)), wk));
        ag = _mm_add_epi32(ag, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g + k)), wk));
        ar = _mm_add_epi32(ar, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r + k)), wk));
    }
    auto total = [](__m128i v) {
        v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
        v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
        return _mm_cvtsi128_si32(v);
    };
    sum[0] = total(ab);
    sum[1] = total(ag);
    sum[2] = total(ar);
#else
    sum[0] = sum[1] = sum[2] = 0;
    for (int32_t k = 0; k < n; ++k) {
        sum[0] += b[k] * w[k];
        sum[1] += g[k] * w[k];
        sum[2] += r[k] * w[k];
    }
#endif
}

#if defined(__x86_64__)
// Sixteen pixels at a time into the blue, green and red planes, widened to 16 bits.
__attribute__((target("ssse3"))) int32_t SplitPlanesSsse3(const uint8_t* src, int16_t* b, int16_t* g, int16_t* r,
                                                          int32_t W)
{
    const __m128i zero = _mm_setzero_si128();
    int16_t* out[3] = {b, g, r};
    int32_t x = 0;
    for (; x + 16 <= W; x += 16) {
        __m128i planes[3];
        SplitSixteenPixels(src + 3 * x, planes);
        for (int c = 0; c < 3; ++c) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out[c] + x), _mm_unpacklo_epi8(planes[c], zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out[c] + x + 8), _mm_unpackhi_epi8(planes[c], zero));
        }
    }
    return x;
}

// The dense columns of one row, sixteen taps per step; other columns are left to the caller. The
// three sums are reduced together and divided in double precision: every int32 is exact in a double
// and a quotient of integers below 2^53 truncates to the integer quotient, so the bytes are those of
// `sum / s`.
__attribute__((target("avx2"))) void DenseRowAvx2(const int16_t* b, const int16_t* g, const int16_t* r,
                                                  const TDenseColumns& dense, const TContributorList& cols, int32_t w,
                                                  uint8_t* dst)
{
    for (int32_t i = 0; i < w; ++i) {
        const int32_t n = dense.taps[i];
        if (n == 0) continue;
        const int16_t* wt = dense.weights.data() + dense.offset[i];
        const int32_t at = dense.start[i];
        const int16_t *pb = b + at, *pg = g + at, *pr = r + at;
        __m256i ab = _mm256_setzero_si256(), ag = _mm256_setzero_si256(), ar = _mm256_setzero_si256();
        int32_t k = 0;
        for (; k + 16 <= n; k += 16) {
            const __m256i wk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wt + k));
            ab = _mm256_add_epi32(ab, _mm256_madd_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pb + k)), wk));
            ag = _mm256_add_epi32(ag, _mm256_madd_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pg + k)), wk));
            ar = _mm256_add_epi32(ar, _mm256_madd_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pr + k)), wk));
        }
        __m128i sb = _mm_add_epi32(_mm256_castsi256_si128(ab), _mm256_extracti128_si256(ab, 1));
        __m128i sg = _mm_add_epi32(_mm256_castsi256_si128(ag), _mm256_extracti128_si256(ag, 1));
        __m128i sr = _mm_add_epi32(_mm256_castsi256_si128(ar), _mm256_extracti128_si256(ar, 1));
        if (k < n) {  // taps come in multiples of eight
            const __m128i wk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wt + k));
            sb = _mm_add_epi32(sb, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + k)), wk));
            sg = _mm_add_epi32(sg, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pg + k)), wk));
            sr = _mm_add_epi32(sr, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pr + k)), wk));
        }
        const __m128i sums = _mm_hadd_epi32(_mm_hadd_epi32(sb, sg), _mm_hadd_epi32(sr, sr));  // b, g, r, r
        const int32_t s = cols.weightSum[i] != 0 ? cols.weightSum[i] : 256;
        const __m128i q = _mm256_cvttpd_epi32(_mm256_div_pd(_mm256_cvtepi32_pd(sums), _mm256_set1_pd(s)));
        const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(q, q), q));
        uint8_t* out = dst + 3 * i;
        out[0] = static_cast<uint8_t>(bytes);
        out[1] = static_cast<uint8_t>(bytes >> 8);
        out[2] = static_cast<uint8_t>(bytes >> 16);
    }
}
#endif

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
void HorizontalRow3Dense(const uint8_t* src, uint8_t* dst, const TContributorList& cols, const TDenseColumns& dense,
                         int32_t w, int32_t W, std::vector<int16_t>& planes)
{
    const int32_t stride = std::max(W, dense.maxEnd) + 8;
    // Pixels overwrite the first W entries of each plane every row; the zero padding behind stays.
    if (planes.size() != static_cast<size_t>(3) * stride) planes.assign(static_cast<size_t>(3) * stride, 0);
    int16_t* plane[3] = {planes.data(), planes.data() + stride, planes.data() + 2 * stride};
    int16_t* b = plane[0];
    int16_t* g = plane[1];
    int16_t* r = plane[2];
    int32_t x = 0;
#if defined(__x86_64__)
    if (SimdLevel() >= TSimdLevel::Ssse3) x = SplitPlanesSsse3(src, b, g, r, W);
#endif
    for (; x < W; ++x) {
        b[x] = src[3 * x];
        g[x] = src[3 * x + 1];
        r[x] = src[3 * x + 2];
    }
#if defined(__x86_64__)
    if (SimdLevel() >= TSimdLevel::Avx2) {
        DenseRowAvx2(b, g, r, dense, cols, w, dst);
        for (const int32_t i : dense.plain) PlainColumn3(src, dst, cols, i);
        return;
    }
#endif
    for (int32_t i = 0; i < w; ++i) {
        if (dense.taps[i] == 0) continue;
        int32_t sum[3];
        const int32_t at = dense.start[i];
        Dot16x3(b + at, g + at, r + at, dense.weights.data() + dense.offset[i], dense.taps[i], sum);
        int32_t s = cols.weightSum[i];
        if (s == 0) s = 256;
        for (int c = 0; c < 3; ++c) dst[3 * i + c] = ClampByte(sum[c] / s);
    }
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

#if defined(__x86_64__)
// Sixteen bytes of two contributing rows per step into the sums; returns how many it covered.
__attribute__((target("avx2"))) int32_t VerticalPairAvx2(const uint8_t* p1, const uint8_t* p2, int32_t w1, int32_t w2,
                                                         int32_t* a, int32_t count)
{
    const __m256i weights = _mm256_set1_epi32(
        static_cast<int32_t>((static_cast<uint32_t>(w2) << 16) | (static_cast<uint32_t>(w1) & 0xFFFF)));
    int32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i x1 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + i)));
        const __m256i x2 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p2 + i)));
        // Within each 128-bit lane: pixels 0-3 and 8-11 from unpacklo, 4-7 and 12-15 from unpackhi.
        const __m256i lo = _mm256_madd_epi16(_mm256_unpacklo_epi16(x1, x2), weights);
        const __m256i hi = _mm256_madd_epi16(_mm256_unpackhi_epi16(x1, x2), weights);
        __m256i* out = reinterpret_cast<__m256i*>(a + i);
        _mm256_storeu_si256(out, _mm256_add_epi32(_mm256_loadu_si256(out), _mm256_permute2x128_si256(lo, hi, 0x20)));
        _mm256_storeu_si256(out + 1,
                            _mm256_add_epi32(_mm256_loadu_si256(out + 1), _mm256_permute2x128_si256(lo, hi, 0x31)));
    }
    return i;
}
#endif

// One target row of the vertical pass: entries outer, columns inner, so the inner loop vectorises.
template <typename Rows>
void VerticalRowFrom(const Rows& scratch, const TContributorList& rows, int32_t k, int32_t count, uint8_t* dst,
                     std::vector<int32_t>& acc)
{
    std::fill(acc.begin(), acc.begin() + count, 0);
    int32_t* a = acc.data();
    int32_t n = rows.first[k];
    const int32_t end = rows.first[k + 1];
#if defined(__x86_64__)
    const bool avx2 = SimdLevel() >= TSimdLevel::Avx2;
    // Two contributing rows at a time: their bytes interleaved as 16-bit pairs, multiplied by the
    // two weights and summed per pixel in one step. Integer sums: the bytes are the plain loop's.
    for (; n + 1 < end; n += 2) {
        const TContributor e1 = rows.entries[n], e2 = rows.entries[n + 1];
        if (e1.weight < -32768 || e1.weight > 32767 || e2.weight < -32768 || e2.weight > 32767) break;
        const uint8_t* p1 = scratch.Row(e1.index);
        const uint8_t* p2 = scratch.Row(e2.index);
        const __m128i weights = _mm_set1_epi32(static_cast<int32_t>((static_cast<uint32_t>(e2.weight) << 16) |
                                                                    (static_cast<uint32_t>(e1.weight) & 0xFFFF)));
        const __m128i zero = _mm_setzero_si128();
        int32_t i = avx2 ? VerticalPairAvx2(p1, p2, e1.weight, e2.weight, a, count) : 0;
        for (; i + 8 <= count; i += 8) {
            const __m128i x1 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1 + i)), zero);
            const __m128i x2 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p2 + i)), zero);
            __m128i* out = reinterpret_cast<__m128i*>(a + i);
            _mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), _mm_madd_epi16(_mm_unpacklo_epi16(x1, x2), weights)));
            _mm_storeu_si128(out + 1, _mm_add_epi32(_mm_loadu_si128(out + 1), _mm_madd_epi16(_mm_unpackhi_epi16(x1, x2), weights)));
        }
        for (; i < count; ++i) a[i] += e1.weight * p1[i] + e2.weight * p2[i];
    }
#endif
    for (; n < end; ++n) {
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
void KernelBand(const TRowSource& sourceRow, int32_t W, TImageBuffer& target, const TContributorList& cols,
                const TContributorList& rows, int32_t from, int32_t to, const std::function<void(int32_t)>& done)
{
    const int32_t w = target.Width();
    const int32_t rowBytes = ((w * N * 8 + 31) / 32) * 4;
    const TDenseColumns dense = N == 3 ? MakeDenseColumns(cols, w) : TDenseColumns{};
    std::vector<int16_t> planes;
    TRowWindow window(rowBytes, [&](int32_t y, uint8_t* dst) {
        if (N == 3) HorizontalRow3Dense(sourceRow(y), dst, cols, dense, w, W, planes);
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
            VerticalRowFrom(window, rows, k, w * N, target.Row(k), acc);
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
    const TContributorList cols = BuildContributors(W, w, filter);
    const TContributorList rows = BuildContributors(H, h, filter);
    // Rows of a file store can only be reached one at a time: one worker then.
    const bool single = source.Location() == slTempFile || target.Location() == slTempFile;
    const int T = single ? 1 : std::clamp(workers, 1, std::max(1, h));
    const double F = 100.0 / (H + h + 0.5);
    int last = -1;
    auto report = [&](int32_t bandRowsDone, int32_t bandRows) {
        if (!progress) return;
        const int p = static_cast<int>((H + h) * (static_cast<double>(bandRowsDone) / bandRows) * F);
        if (p != last) progress(last = p);
    };
    const int32_t q = h / T;
    std::vector<std::thread> pool;
    for (int t = 0; t < T; ++t) {
        const int32_t from = t * q, to = (t == T - 1) ? h : from + q;
        std::function<void(int32_t)> done;
        if (t == 0) done = [&, n = to - from](int32_t k) { report(k, n); };  // the first worker reports
        pool.emplace_back([&, from, to, done] {
            KernelBand<3>([&](int32_t y) -> const uint8_t* { return source.Row(y); }, W, target, cols, rows, from, to,
                          done);
        });
    }
    for (auto& th : pool) th.join();
}

bool KernelResampleForward(int32_t W, int32_t H, const TRowSource& sourceRow, TImageBuffer& target,
                           TResampleFilter filter)
{
    const int32_t w = target.Width(), h = target.Height();
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0 || target.PixelFormat() != pf24RGB) return false;
    const TContributorList rows = BuildContributors(H, h, filter);
    if (!WalkSpans(0, h, [&](int32_t k, int32_t& lo, int32_t& hi) { SourceSpan(rows, k, lo, hi); }).forward) return false;
    const TContributorList cols = BuildContributors(W, w, filter);
    KernelBand<3>(sourceRow, W, target, cols, rows, 0, h, {});
    return true;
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
        VerticalRowFrom(scratch, rows, k, w, target.Row(k), acc);
        report(H + k + 1);
    }
}

}  // namespace velorin
