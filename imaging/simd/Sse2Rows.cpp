// Row kernels of the x86-64 baseline (SSE2), which every processor that runs the program has.
#include <immintrin.h>

#include <algorithm>

#include "imaging/ExactMath.h"
#include "imaging/simd/LevelRows.h"

namespace velorin::simd {

namespace {

int32_t Total(__m128i v)
{
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(v);
}

}  // namespace

// Each dense column as three dot products of its weights with the channel planes, eight taps a step.
void DenseRowSse2(const TDenseRow& dense, const int16_t* b, const int16_t* g, const int16_t* r, uint8_t* dst)
{
    for (int32_t i = 0; i < dense.width; ++i) {
        const int32_t n = dense.taps[i];
        if (n == 0) continue;
        const int16_t* wt = dense.weights + dense.offset[i];
        const int32_t at = dense.start[i];
        __m128i ab = _mm_setzero_si128(), ag = _mm_setzero_si128(), ar = _mm_setzero_si128();
        for (int32_t k = 0; k < n; k += 8) {
            const __m128i wk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wt + k));
            ab = _mm_add_epi32(ab, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at + k)), wk));
            ag = _mm_add_epi32(ag, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g + at + k)), wk));
            ar = _mm_add_epi32(ar, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r + at + k)), wk));
        }
        const int32_t sum[3] = {Total(ab), Total(ag), Total(ar)};
        const int32_t s = dense.weightSum[i] != 0 ? dense.weightSum[i] : 256;
        for (int c = 0; c < 3; ++c) dst[3 * i + c] = ClampByte(sum[c] / s);
    }
}

// Eight bytes of both rows a step, interleaved as 16-bit pairs so that one `pmaddwd` multiplies
// them by the two weights and adds the products per pixel.
void AddRowPairSse2(const uint8_t* p1, const uint8_t* p2, int32_t w1, int32_t w2, int32_t* acc, int32_t count)
{
    const __m128i weights =
        _mm_set1_epi32(static_cast<int32_t>((static_cast<uint32_t>(w2) << 16) | (static_cast<uint32_t>(w1) & 0xFFFF)));
    const __m128i zero = _mm_setzero_si128();
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i x1 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1 + i)), zero);
        const __m128i x2 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p2 + i)), zero);
        __m128i* out = reinterpret_cast<__m128i*>(acc + i);
        _mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), _mm_madd_epi16(_mm_unpacklo_epi16(x1, x2), weights)));
        _mm_storeu_si128(out + 1, _mm_add_epi32(_mm_loadu_si128(out + 1), _mm_madd_epi16(_mm_unpackhi_epi16(x1, x2), weights)));
    }
    for (; i < count; ++i) acc[i] += w1 * p1[i] + w2 * p2[i];
}

namespace {

// up + 2 mid + down of eight bytes, as 16-bit lanes.
__m128i ColumnSum(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int32_t at)
{
    const __m128i zero = _mm_setzero_si128();
    const auto load = [&](const uint8_t* p) { return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + at)), zero); };
    const __m128i m = load(mid);
    return _mm_add_epi16(_mm_add_epi16(load(up), load(down)), _mm_add_epi16(m, m));
}

}  // namespace

// Eight bytes a step between the first and the last pixel, whose sideways neighbours are repeated
// and left to the plain rows. Every lane stays within 16 bits but amount * d, formed in 32.
void SharpenRowSse2(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int32_t width, int32_t amount,
                    uint8_t* dst)
{
    const int32_t end = 3 * width - 3;  // bytes from here on have no right neighbour
    const __m128i zero = _mm_setzero_si128();
    const __m128i amountV = _mm_set1_epi16(static_cast<int16_t>(amount));
    const __m128i threshold = _mm_set1_epi16(kSharpenThreshold16);
    const __m128i minusThreshold = _mm_set1_epi16(-kSharpenThreshold16);
    const __m128i half = _mm_set1_epi32(2048);
    int32_t i = 3;
    for (; i + 8 <= end; i += 8) {
        const __m128i left = ColumnSum(up, mid, down, i - 3);
        const __m128i centre = ColumnSum(up, mid, down, i);
        const __m128i right = ColumnSum(up, mid, down, i + 3);
        const __m128i blur16 = _mm_add_epi16(_mm_add_epi16(left, right), _mm_add_epi16(centre, centre));
        const __m128i level = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(mid + i)), zero);
        const __m128i d = _mm_sub_epi16(_mm_slli_epi16(level, 4), blur16);
        const __m128i beyond = _mm_or_si128(_mm_cmpgt_epi16(d, threshold), _mm_cmplt_epi16(d, minusThreshold));
        const __m128i lo = _mm_mullo_epi16(d, amountV), hi = _mm_mulhi_epi16(d, amountV);
        const __m128i p0 = _mm_srai_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo, hi), half), 12);
        const __m128i p1 = _mm_srai_epi32(_mm_add_epi32(_mm_unpackhi_epi16(lo, hi), half), 12);
        const __m128i delta = _mm_and_si128(_mm_packs_epi32(p0, p1), beyond);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(_mm_add_epi16(level, delta), zero));
    }
    SharpenBytesScalar(up, mid, down, width, amount, 0, std::min(3, 3 * width), dst);
    SharpenBytesScalar(up, mid, down, width, amount, std::max(i, 3), 3 * width, dst);
}

}  // namespace velorin::simd
