// Row kernels for processors with SSSE3: the byte shuffle that splits a row into channel planes.
// Compiled with -mssse3 and called only where the processor has it.
#include <immintrin.h>

#include "imaging/simd/LevelRows.h"
#include "imaging/simd/PlaneSplit.h"

namespace velorin::simd {

namespace {

// Sixteen ones followed by sixteen zeros: the sixteen bytes from kKeep + 16 - n keep the first n.
alignas(16) constexpr uint8_t kKeep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace

// Sixteen pixels a step into the blue, green and red planes, widened to 16 bits.
void SplitPlanes16Ssse3(const uint8_t* src, int32_t width, int16_t* b, int16_t* g, int16_t* r)
{
    const __m128i zero = _mm_setzero_si128();
    int16_t* out[3] = {b, g, r};
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        __m128i planes[3];
        SplitSixteenPixels(src + 3 * x, planes);
        for (int c = 0; c < 3; ++c) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out[c] + x), _mm_unpacklo_epi8(planes[c], zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out[c] + x + 8), _mm_unpackhi_epi8(planes[c], zero));
        }
    }
    for (; x < width; ++x) {
        b[x] = src[3 * x];
        g[x] = src[3 * x + 1];
        r[x] = src[3 * x + 2];
    }
}

// The row split into byte planes, then each box summed sixteen bytes at a time with `psadbw`, the
// bytes past the box masked off. The 16 bytes of slack behind each plane keep every load inside.
void BoxSums3Ssse3(const uint8_t* src, int32_t width, const TBoxSpan* boxes, int32_t count, uint32_t* sums,
                   uint8_t* planes)
{
    const int32_t stride = width + 16;
    uint8_t* plane[3] = {planes, planes + stride, planes + 2 * stride};
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        __m128i split[3];
        SplitSixteenPixels(src + 3 * x, split);
        for (int c = 0; c < 3; ++c) _mm_storeu_si128(reinterpret_cast<__m128i*>(plane[c] + x), split[c]);
    }
    for (; x < width; ++x)
        for (int c = 0; c < 3; ++c) plane[c][x] = src[3 * x + c];

    const __m128i zero = _mm_setzero_si128();
    for (int32_t i = 0; i < count; ++i) {
        int32_t at = boxes[i].first;
        int32_t left = boxes[i].last - boxes[i].first + 1;
        __m128i acc[3] = {zero, zero, zero};
        for (; left > 0; left -= 16, at += 16) {
            const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - (left < 16 ? left : 16)));
            for (int c = 0; c < 3; ++c) {
                const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(plane[c] + at)), keep);
                acc[c] = _mm_add_epi64(acc[c], _mm_sad_epu8(v, zero));
            }
        }
        for (int c = 0; c < 3; ++c) {
            const __m128i total = _mm_add_epi64(acc[c], _mm_unpackhi_epi64(acc[c], acc[c]));
            sums[3 * i + c] = static_cast<uint32_t>(_mm_cvtsi128_si64(total));
        }
    }
}

}  // namespace velorin::simd
