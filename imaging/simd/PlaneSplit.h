#pragma once
// Interleaved blue, green, red bytes split into one register per channel, for the row kernels of
// the files compiled for SSSE3 or above.
#include <cstdint>
#include <immintrin.h>

#if !defined(__SSSE3__)
#error "PlaneSplit.h needs a file compiled with -mssse3 or above"
#endif

namespace velorin::simd {

// The blue, green and red bytes of the sixteen pixels at `src` (48 bytes). Internal linkage: each
// file keeps the copy compiled for its own instruction set.
static inline void SplitSixteenPixels(const uint8_t* src, __m128i planes[3])
{
    const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
    const __m128i p2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 32));
    // Channel c of pixel x sits at byte 3x + c: each plane takes 6, 5 and 5 (or 5, 6, 5 ...) bytes
    // of the three loads.
    planes[0] = _mm_or_si128(
        _mm_or_si128(_mm_shuffle_epi8(p0, _mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
                     _mm_shuffle_epi8(p1, _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 5, 8, 11, 14, -1, -1, -1, -1, -1))),
        _mm_shuffle_epi8(p2, _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 4, 7, 10, 13)));
    planes[1] = _mm_or_si128(
        _mm_or_si128(_mm_shuffle_epi8(p0, _mm_setr_epi8(1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
                     _mm_shuffle_epi8(p1, _mm_setr_epi8(-1, -1, -1, -1, -1, 0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1))),
        _mm_shuffle_epi8(p2, _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 5, 8, 11, 14)));
    planes[2] = _mm_or_si128(
        _mm_or_si128(_mm_shuffle_epi8(p0, _mm_setr_epi8(2, 5, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
                     _mm_shuffle_epi8(p1, _mm_setr_epi8(-1, -1, -1, -1, -1, 1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1))),
        _mm_shuffle_epi8(p2, _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 3, 6, 9, 12, 15)));
}

}  // namespace velorin::simd
