// Row kernels for processors with AVX2: sixteen 16-bit products a step. Compiled with -mavx2 and
// called only where the processor has it.
#include <immintrin.h>

#include <cstring>

#include "imaging/KernelAxis.h"
#include "imaging/simd/LevelRows.h"
#include "imaging/simd/PlaneSplit.h"

namespace velorin::simd {

namespace {

// The three channel sums of both columns of pair p as [b g r r | b g r r] 32-bit lanes. Each
// `vpmaddubsw` multiplies 32 bytes by 32 signed weights, sixteen taps of each column in its own
// 128-bit lane; the axis made sure that no 16-bit sum of a column can leave its range.
inline __m256i PairSums(const TByteGroupRow& row, int32_t p, const uint8_t* b, const uint8_t* g, const uint8_t* r)
{
    const int32_t a0 = row.start[2 * p], a1 = row.start[2 * p + 1];
    const int8_t* wt = row.weights + row.offset[p];
    __m256i sb = _mm256_setzero_si256(), sg = _mm256_setzero_si256(), sr = _mm256_setzero_si256();
    for (int32_t k = 0, n = 16 * row.steps[p]; k < n; k += 16, wt += 32) {
        const __m256i wk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wt));
        const __m256i xb = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + a0 + k))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + a1 + k)), 1);
        const __m256i xg = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g + a0 + k))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + a1 + k)), 1);
        const __m256i xr = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r + a0 + k))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + a1 + k)), 1);
        sb = _mm256_add_epi16(sb, _mm256_maddubs_epi16(xb, wk));
        sg = _mm256_add_epi16(sg, _mm256_maddubs_epi16(xg, wk));
        sr = _mm256_add_epi16(sr, _mm256_maddubs_epi16(xr, wk));
    }
    const __m256i ones = _mm256_set1_epi16(1);
    sb = _mm256_madd_epi16(sb, ones);
    sg = _mm256_madd_epi16(sg, ones);
    sr = _mm256_madd_epi16(sr, ones);
    return _mm256_hadd_epi32(_mm256_hadd_epi32(sb, sg), _mm256_hadd_epi32(sr, sr));
}

// Both columns' bytes: the sums times each column's 1 / divisor, clamped to 0..255 and truncated,
// which the axis checked against the integer quotient for every sum that does not clamp. Lane 0's
// four bytes [b g r r] at the low 32 bits of the first result, lane 1's at the second.
inline void PairBytes(__m256i sums, const float* inverse, int32_t& first, int32_t& second)
{
    __m256 q = _mm256_mul_ps(_mm256_cvtepi32_ps(sums), _mm256_loadu_ps(inverse));
    q = _mm256_min_ps(_mm256_max_ps(q, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
    __m256i v = _mm256_cvttps_epi32(q);
    v = _mm256_packus_epi16(_mm256_packs_epi32(v, v), v);
    first = _mm_cvtsi128_si32(_mm256_castsi256_si128(v));
    second = _mm_cvtsi128_si32(_mm256_extracti128_si256(v, 1));
}

}  // namespace

// The row split into byte planes, then the columns two at a time. Each column's four bytes are
// stored whole: the fourth lands on the next column's first byte, which that column then writes;
// the last pair goes through a few bytes of its own so nothing behind the row is touched.
void PairRowAvx2(const TByteGroupRow& row, const uint8_t* src, int32_t width, uint8_t* planes, uint8_t* dst)
{
    uint8_t* b = planes;
    uint8_t* g = b + row.stride;
    uint8_t* r = g + row.stride;
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        __m128i split[3];
        SplitSixteenPixels(src + 3 * x, split);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + x), split[0]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(g + x), split[1]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(r + x), split[2]);
    }
    for (; x < width; ++x) {
        b[x] = src[3 * x];
        g[x] = src[3 * x + 1];
        r[x] = src[3 * x + 2];
    }
    if (row.groups == 0) return;
    int32_t first, second;
    for (int32_t p = 0; p + 1 < row.groups; ++p) {
        PairBytes(PairSums(row, p, b, g, r), row.inverse + 8 * p, first, second);
        std::memcpy(dst + 6 * p, &first, 4);
        std::memcpy(dst + 6 * p + 3, &second, 4);
    }
    const int32_t p = row.groups - 1;
    PairBytes(PairSums(row, p, b, g, r), row.inverse + 8 * p, first, second);
    uint8_t last[8];
    std::memcpy(last, &first, 4);
    std::memcpy(last + 3, &second, 4);
    std::memcpy(dst + 6 * p, last, row.width - 2 * p == 2 ? 6 : 3);
}

// Each dense column sixteen taps a step, its three sums reduced and divided together in double
// precision: every int32 is exact in a double and a quotient of integers below 2^53 truncates to
// the integer quotient, so the bytes are those of `sum / s` clamped to a byte.
void DenseRowAvx2(const TDenseRow& dense, const int16_t* b, const int16_t* g, const int16_t* r, uint8_t* dst)
{
    for (int32_t i = 0; i < dense.width; ++i) {
        const int32_t n = dense.taps[i];
        if (n == 0) continue;
        const int16_t* wt = dense.weights + dense.offset[i];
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
        const int32_t s = dense.weightSum[i] != 0 ? dense.weightSum[i] : 256;
        const __m128i q = _mm256_cvttpd_epi32(_mm256_div_pd(_mm256_cvtepi32_pd(sums), _mm256_set1_pd(s)));
        const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(q, q), q));
        uint8_t* out = dst + 3 * i;
        out[0] = static_cast<uint8_t>(bytes);
        out[1] = static_cast<uint8_t>(bytes >> 8);
        out[2] = static_cast<uint8_t>(bytes >> 16);
    }
}

namespace {

// The four pixels of a piece as 32 bits each (its three bytes and the next): four loads put
// together, faster than a gather.
inline __m128i FourPixels(const uint8_t* line, const int32_t* offset)
{
    auto at = [&](int j) {
        int32_t v;
        std::memcpy(&v, line + offset[j], 4);
        return _mm_cvtsi32_si128(v);
    };
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(at(0), at(1)), _mm_unpacklo_epi32(at(2), at(3)));
}

}  // namespace

// Four target columns at once, one in each double lane, each channel's sums in a register of its
// own: per piece one product and one sum per lane, the operations of the plain loop in its order.
void AreaRow3Avx2(const uint8_t* line, const TAreaLanes& lanes, double ylen, double* acc)
{
    const int32_t per = lanes.perColumn;
    const __m256d yl = _mm256_set1_pd(ylen);
    const __m128i byte = _mm_set1_epi32(0xFF);
    const int32_t whole = lanes.lanes == 4 ? lanes.wholeGroups : 0;
    for (int32_t g = 0; g < whole; ++g) {
        const double* length = lanes.length + static_cast<size_t>(g) * per * 4;
        const int32_t* offset = lanes.offset + static_cast<size_t>(g) * per * 4;
        double* a = acc + static_cast<size_t>(g) * 12;
        __m256d s0 = _mm256_loadu_pd(a), s1 = _mm256_loadu_pd(a + 4), s2 = _mm256_loadu_pd(a + 8);
        for (int32_t k = 0; k < per; ++k, length += 4, offset += 4) {
            const __m128i px = FourPixels(line, offset);
            const __m256d area = _mm256_mul_pd(_mm256_loadu_pd(length), yl);
            const __m256d b = _mm256_cvtepi32_pd(_mm_and_si128(px, byte));
            const __m256d gr = _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(px, 8), byte));
            const __m256d r = _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(px, 16), byte));
            s0 = _mm256_add_pd(s0, _mm256_mul_pd(area, b));
            s1 = _mm256_add_pd(s1, _mm256_mul_pd(area, gr));
            s2 = _mm256_add_pd(s2, _mm256_mul_pd(area, r));
        }
        _mm256_storeu_pd(a, s0);
        _mm256_storeu_pd(a + 4, s1);
        _mm256_storeu_pd(a + 8, s2);
    }
    AreaGroupsScalar(line, lanes, whole, ylen, acc);
}

// RoundHalfEvenClamped four at a time: a sum clamped to -1 .. 256 first rounds to what the clamp of
// the plain rounding gives (0 and 255), and within that the floor is exact in 32 bits.
void AreaBytesAvx2(double* sums, int32_t count, double scale, uint8_t* dst)
{
    const __m256d sc = _mm256_set1_pd(scale), low = _mm256_set1_pd(-1.0), high = _mm256_set1_pd(256.0);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m128i one = _mm_set1_epi32(1), zero = _mm_setzero_si128(), top = _mm_set1_epi32(255);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d v = _mm256_min_pd(_mm256_max_pd(_mm256_mul_pd(_mm256_loadu_pd(sums + i), sc), low), high);
        const __m256d f = _mm256_floor_pd(v), diff = _mm256_sub_pd(v, f);
        const __m128i r = _mm256_cvttpd_epi32(f);
        const __m128i above = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
            _mm256_castpd_si256(_mm256_cmp_pd(diff, half, _CMP_GT_OQ)), _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7)));
        const __m128i even = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
            _mm256_castpd_si256(_mm256_cmp_pd(diff, half, _CMP_EQ_OQ)), _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7)));
        const __m128i up = _mm_or_si128(_mm_and_si128(above, one), _mm_and_si128(even, _mm_and_si128(r, one)));
        const __m128i b = _mm_min_epi32(_mm_max_epi32(_mm_add_epi32(r, up), zero), top);
        const __m128i packed = _mm_packus_epi16(_mm_packus_epi32(b, b), zero);
        const int32_t four = _mm_cvtsi128_si32(packed);
        std::memcpy(dst + i, &four, 4);
        _mm256_storeu_pd(sums + i, _mm256_setzero_pd());
    }
    AreaBytesScalar(sums + i, count - i, scale, dst + i);
}

// Thirty-two bytes of the target row a step, their sums over every contributing row in registers
// (two rows a `vpmaddwd`) and made bytes there, instead of a row of sums in memory per pair of rows.
// Integer sums, so the order is free; the quotient is the checked reciprocal's.
void VerticalRowAvx2(const uint8_t* const* rows, const int32_t* weights, int32_t taps, float inverse, int32_t count,
                     uint8_t* dst)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256 inv = _mm256_set1_ps(inverse), top = _mm256_set1_ps(255.0f), bottom = _mm256_setzero_ps();
    auto bytes = [&](__m256i sum) {
        return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(sum), inv), bottom), top));
    };
    int32_t i = 0;
    for (; i + 32 <= count; i += 32) {
        __m256i a0 = zero, a1 = zero, a2 = zero, a3 = zero;
        for (int32_t t = 0; t < taps; t += 2) {
            const bool pair = t + 1 < taps;
            const uint32_t w2 = pair ? static_cast<uint32_t>(weights[t + 1]) : 0u;
            const __m256i wp = _mm256_set1_epi32(static_cast<int32_t>((w2 << 16) | (static_cast<uint32_t>(weights[t]) & 0xFFFF)));
            const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t] + i));
            const __m256i x2 = pair ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t + 1] + i)) : zero;
            const __m256i lo1 = _mm256_unpacklo_epi8(x1, zero), hi1 = _mm256_unpackhi_epi8(x1, zero);
            const __m256i lo2 = _mm256_unpacklo_epi8(x2, zero), hi2 = _mm256_unpackhi_epi8(x2, zero);
            // Per 128-bit lane: bytes 0-3, 4-7, 8-11 and 12-15 of the lane.
            a0 = _mm256_add_epi32(a0, _mm256_madd_epi16(_mm256_unpacklo_epi16(lo1, lo2), wp));
            a1 = _mm256_add_epi32(a1, _mm256_madd_epi16(_mm256_unpackhi_epi16(lo1, lo2), wp));
            a2 = _mm256_add_epi32(a2, _mm256_madd_epi16(_mm256_unpacklo_epi16(hi1, hi2), wp));
            a3 = _mm256_add_epi32(a3, _mm256_madd_epi16(_mm256_unpackhi_epi16(hi1, hi2), wp));
        }
        // Packing within the lanes puts the bytes back in their order.
        const __m256i low = _mm256_packs_epi32(bytes(a0), bytes(a1)), high = _mm256_packs_epi32(bytes(a2), bytes(a3));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(low, high));
    }
    for (; i < count; ++i) {
        uint32_t sum = 0;  // wraps as the vector sums do; the sums of real weights stay far inside
        for (int32_t t = 0; t < taps; ++t) sum += static_cast<uint32_t>(weights[t]) * rows[t][i];
        dst[i] = static_cast<uint8_t>(ProductByte(static_cast<int32_t>(sum), inverse));
    }
}

// Sixteen bytes of both rows a step as 16-bit pairs, multiplied by the two weights with one
// `vpmaddwd`; the rest of the row goes to the SSE2 kernel.
void AddRowPairAvx2(const uint8_t* p1, const uint8_t* p2, int32_t w1, int32_t w2, int32_t* acc, int32_t count)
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
        __m256i* out = reinterpret_cast<__m256i*>(acc + i);
        _mm256_storeu_si256(out, _mm256_add_epi32(_mm256_loadu_si256(out), _mm256_permute2x128_si256(lo, hi, 0x20)));
        _mm256_storeu_si256(out + 1,
                            _mm256_add_epi32(_mm256_loadu_si256(out + 1), _mm256_permute2x128_si256(lo, hi, 0x31)));
    }
    AddRowPairSse2(p1 + i, p2 + i, w1, w2, acc + i, count - i);
}

namespace {

// up + 2 mid + down of sixteen bytes, as 16-bit lanes.
__m256i ColumnSum16(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int32_t at)
{
    const auto load = [&](const uint8_t* p) {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)));
    };
    const __m256i m = load(mid);
    return _mm256_add_epi16(_mm256_add_epi16(load(up), load(down)), _mm256_add_epi16(m, m));
}

}  // namespace

// The SSE2 kernel's steps sixteen bytes wide. Unpacking and packing stay within each 128-bit lane,
// so the products come back in their order; only the final bytes are gathered across the lanes.
void SharpenRowAvx2(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int32_t width, int32_t amount,
                    uint8_t* dst)
{
    const int32_t end = 3 * width - 3;
    const __m256i amountV = _mm256_set1_epi16(static_cast<int16_t>(amount));
    const __m256i threshold = _mm256_set1_epi16(kSharpenThreshold16);
    const __m256i minusThreshold = _mm256_set1_epi16(-kSharpenThreshold16);
    const __m256i half = _mm256_set1_epi32(2048);
    int32_t i = 3;
    for (; i + 16 <= end; i += 16) {
        const __m256i left = ColumnSum16(up, mid, down, i - 3);
        const __m256i centre = ColumnSum16(up, mid, down, i);
        const __m256i right = ColumnSum16(up, mid, down, i + 3);
        const __m256i blur16 = _mm256_add_epi16(_mm256_add_epi16(left, right), _mm256_add_epi16(centre, centre));
        const __m256i level = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mid + i)));
        const __m256i d = _mm256_sub_epi16(_mm256_slli_epi16(level, 4), blur16);
        const __m256i beyond =
            _mm256_or_si256(_mm256_cmpgt_epi16(d, threshold), _mm256_cmpgt_epi16(minusThreshold, d));
        const __m256i lo = _mm256_mullo_epi16(d, amountV), hi = _mm256_mulhi_epi16(d, amountV);
        const __m256i p0 = _mm256_srai_epi32(_mm256_add_epi32(_mm256_unpacklo_epi16(lo, hi), half), 12);
        const __m256i p1 = _mm256_srai_epi32(_mm256_add_epi32(_mm256_unpackhi_epi16(lo, hi), half), 12);
        const __m256i delta = _mm256_and_si256(_mm256_packs_epi32(p0, p1), beyond);
        const __m256i bytes = _mm256_packus_epi16(_mm256_add_epi16(level, delta), _mm256_setzero_si256());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm256_castsi256_si128(_mm256_permute4x64_epi64(bytes, _MM_SHUFFLE(3, 1, 2, 0))));
    }
    SharpenBytesScalar(up, mid, down, width, amount, 0, 3, dst);  // Sharpen passes rows of a pixel or more
    SharpenBytesScalar(up, mid, down, width, amount, i, 3 * width, dst);
}

}  // namespace velorin::simd
