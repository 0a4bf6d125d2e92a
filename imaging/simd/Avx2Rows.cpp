// Row kernels for processors with AVX2: sixteen 16-bit products a step. Compiled with -mavx2 and
// called only where the processor has it.
#include <immintrin.h>

#include "imaging/simd/LevelRows.h"

namespace velorin::simd {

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
