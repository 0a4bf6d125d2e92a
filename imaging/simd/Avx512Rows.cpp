// Row kernels for processors with AVX-512 with byte instructions, the narrower registers, the byte
// permutes and the byte dot products (BW, VL, VBMI, VNNI): the row split into planes 64 pixels a
// step, and the kernel columns four at a time, one in each 128-bit lane. Compiled for those sets
// and called only where the processor has them.
#include <immintrin.h>

#include <cstring>

#include "imaging/simd/LevelRows.h"

namespace velorin::simd {

namespace {

// For each channel, where its bytes of 64 pixels lie in the 192 bytes of three loads: the permute
// of the first two loads gives those in the first 128 bytes, that of the last two the rest.
struct TSplitIndex {
    __m512i low[3], high[3];
    __mmask64 fromHigh[3];

    TSplitIndex()
    {
        for (int c = 0; c < 3; ++c) {
            alignas(64) int8_t lo[64], hi[64];
            fromHigh[c] = 0;
            for (int k = 0; k < 64; ++k) {
                const int at = 3 * k + c;
                lo[k] = static_cast<int8_t>(at & 127);
                hi[k] = static_cast<int8_t>((at - 64) & 127);
                if (at >= 128) fromHigh[c] |= __mmask64{1} << k;
            }
            low[c] = _mm512_load_si512(lo);
            high[c] = _mm512_load_si512(hi);
        }
    }
};

void SplitBytePlanes(const uint8_t* src, int32_t width, uint8_t* planes[3])
{
    static const TSplitIndex shared;
    // A copy of its own, which the stores into the planes cannot alias: kept in registers.
    const TSplitIndex index = shared;
    int32_t x = 0;
    for (; x + 64 <= width; x += 64) {
        const __m512i z0 = _mm512_loadu_si512(src + 3 * x);
        const __m512i z1 = _mm512_loadu_si512(src + 3 * x + 64);
        const __m512i z2 = _mm512_loadu_si512(src + 3 * x + 128);
        for (int c = 0; c < 3; ++c) {
            const __m512i lo = _mm512_permutex2var_epi8(z0, index.low[c], z1);
            const __m512i hi = _mm512_permutex2var_epi8(z1, index.high[c], z2);
            _mm512_storeu_si512(planes[c] + x, _mm512_mask_blend_epi8(index.fromHigh[c], lo, hi));
        }
    }
    for (; x < width; ++x)
        for (int c = 0; c < 3; ++c) planes[c][x] = src[3 * x + c];
}

// Sixteen bytes of the plane for each of the four columns at `start`, `at` bytes on.
inline __m512i FourLanes(const uint8_t* plane, const int32_t* start, int32_t at)
{
    __m512i v = _mm512_castsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + start[0] + at)));
    v = _mm512_inserti32x4(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + start[1] + at)), 1);
    v = _mm512_inserti32x4(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + start[2] + at)), 2);
    return _mm512_inserti32x4(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + start[3] + at)), 3);
}

// The three channel sums of the four columns of group q as [b g r r] in each lane. Each `vpdpbusd`
// adds four products of a byte and a signed weight into every 32-bit sum, without the 16-bit step
// of the AVX2 pairs, so any signed byte weights are exact.
inline __m512i QuadSums(const TByteGroupRow& row, int32_t q, uint8_t* const planes[3])
{
    const int32_t* start = row.start + 4 * q;
    const int8_t* wt = row.weights + row.offset[q];
    __m512i sb = _mm512_setzero_si512(), sg = _mm512_setzero_si512(), sr = _mm512_setzero_si512();
    for (int32_t k = 0, n = 16 * row.steps[q]; k < n; k += 16, wt += 64) {
        const __m512i wk = _mm512_loadu_si512(wt);
        sb = _mm512_dpbusd_epi32(sb, FourLanes(planes[0], start, k), wk);
        sg = _mm512_dpbusd_epi32(sg, FourLanes(planes[1], start, k), wk);
        sr = _mm512_dpbusd_epi32(sr, FourLanes(planes[2], start, k), wk);
    }
    // Per lane [b0+b2 g0+g2 b1+b3 g1+g3] and [r0+r2 r0+r2 r1+r3 r1+r3], then their two halves added.
    const __m512i bg = _mm512_add_epi32(_mm512_unpacklo_epi32(sb, sg), _mm512_unpackhi_epi32(sb, sg));
    const __m512i rr = _mm512_add_epi32(_mm512_unpacklo_epi32(sr, sr), _mm512_unpackhi_epi32(sr, sr));
    return _mm512_add_epi32(_mm512_unpacklo_epi64(bg, rr), _mm512_unpackhi_epi64(bg, rr));
}

}  // namespace

// The row split into byte planes, then the columns four at a time, each group's twelve bytes stored
// under a mask (fewer for a last group of fewer columns).
void QuadRowAvx512(const TByteGroupRow& row, const uint8_t* src, int32_t width, uint8_t* planes, uint8_t* dst)
{
    uint8_t* const plane[3] = {planes, planes + row.stride, planes + 2 * row.stride};
    SplitBytePlanes(src, width, const_cast<uint8_t**>(plane));
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const int32_t last = row.groups - 1;
    for (int32_t q = 0; q <= last; ++q) {
        // The sums times each column's 1 / divisor, clamped and truncated: the clamped integer
        // quotients, as the axis checked.
        __m512 v = _mm512_mul_ps(_mm512_cvtepi32_ps(QuadSums(row, q, plane)), _mm512_loadu_ps(row.inverse + 16 * q));
        v = _mm512_min_ps(_mm512_max_ps(v, _mm512_setzero_ps()), _mm512_set1_ps(255.0f));
        const __m128i bytes = _mm_shuffle_epi8(_mm512_cvtepi32_epi8(_mm512_cvttps_epi32(v)), pack);
        const int32_t columns = q < last ? 4 : row.width - 4 * last;
        _mm_mask_storeu_epi8(dst + 12 * q, static_cast<__mmask16>((1u << (3 * columns)) - 1), bytes);
    }
}

namespace {

// Eight pixels of a piece, as FourPixels of the AVX2 rows gives four.
inline __m256i EightPixels(const uint8_t* line, const int32_t* offset)
{
    auto at = [&](int j) {
        int32_t v;
        std::memcpy(&v, line + offset[j], 4);
        return _mm_cvtsi32_si128(v);
    };
    const __m128i low = _mm_unpacklo_epi64(_mm_unpacklo_epi32(at(0), at(1)), _mm_unpacklo_epi32(at(2), at(3)));
    const __m128i high = _mm_unpacklo_epi64(_mm_unpacklo_epi32(at(4), at(5)), _mm_unpacklo_epi32(at(6), at(7)));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

}  // namespace

// Eight target columns at once, as AreaRow3Avx2 does four.
void AreaRow3Avx512(const uint8_t* line, const TAreaLanes& lanes, double ylen, double* acc)
{
    const int32_t per = lanes.perColumn;
    const __m512d yl = _mm512_set1_pd(ylen);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const int32_t whole = lanes.lanes == 8 ? lanes.wholeGroups : 0;
    for (int32_t g = 0; g < whole; ++g) {
        const double* length = lanes.length + static_cast<size_t>(g) * per * 8;
        const int32_t* offset = lanes.offset + static_cast<size_t>(g) * per * 8;
        double* a = acc + static_cast<size_t>(g) * 24;
        __m512d s0 = _mm512_loadu_pd(a), s1 = _mm512_loadu_pd(a + 8), s2 = _mm512_loadu_pd(a + 16);
        for (int32_t k = 0; k < per; ++k, length += 8, offset += 8) {
            const __m256i px = EightPixels(line, offset);
            const __m512d area = _mm512_mul_pd(_mm512_loadu_pd(length), yl);
            const __m512d b = _mm512_cvtepi32_pd(_mm256_and_si256(px, byte));
            const __m512d gr = _mm512_cvtepi32_pd(_mm256_and_si256(_mm256_srli_epi32(px, 8), byte));
            const __m512d r = _mm512_cvtepi32_pd(_mm256_and_si256(_mm256_srli_epi32(px, 16), byte));
            s0 = _mm512_add_pd(s0, _mm512_mul_pd(area, b));
            s1 = _mm512_add_pd(s1, _mm512_mul_pd(area, gr));
            s2 = _mm512_add_pd(s2, _mm512_mul_pd(area, r));
        }
        _mm512_storeu_pd(a, s0);
        _mm512_storeu_pd(a + 8, s1);
        _mm512_storeu_pd(a + 16, s2);
    }
    AreaGroupsScalar(line, lanes, whole, ylen, acc);
}

// RoundHalfEvenClamped eight at a time, as AreaBytesAvx2 does four.
void AreaBytesAvx512(double* sums, int32_t count, double scale, uint8_t* dst)
{
    const __m512d sc = _mm512_set1_pd(scale), low = _mm512_set1_pd(-1.0), high = _mm512_set1_pd(256.0);
    const __m512d half = _mm512_set1_pd(0.5);
    const __m256i one = _mm256_set1_epi32(1), zero = _mm256_setzero_si256(), top = _mm256_set1_epi32(255);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m512d v = _mm512_min_pd(_mm512_max_pd(_mm512_mul_pd(_mm512_loadu_pd(sums + i), sc), low), high);
        const __m512d f = _mm512_roundscale_pd(v, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        const __m512d diff = _mm512_sub_pd(v, f);
        const __m256i r = _mm512_cvttpd_epi32(f);
        const __mmask8 even = _mm512_cmp_pd_mask(diff, half, _CMP_EQ_OQ) & _mm256_test_epi32_mask(r, one);
        const __mmask8 up = _mm512_cmp_pd_mask(diff, half, _CMP_GT_OQ) | even;
        const __m256i b = _mm256_min_epi32(_mm256_max_epi32(_mm256_mask_add_epi32(r, up, r, one), zero), top);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm256_cvtepi32_epi8(b));
        _mm512_storeu_pd(sums + i, _mm512_setzero_pd());
    }
    AreaBytesScalar(sums + i, count - i, scale, dst + i);
}

}  // namespace velorin::simd
