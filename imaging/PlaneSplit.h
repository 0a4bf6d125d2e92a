#pragma once
// Interleaved blue, green, red bytes split into one register per channel, for the resamplers'
// SSSE3 row passes.
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>

namespace velorin {

// The blue, green and red bytes of the sixteen pixels at `src` (48 bytes).
__attribute__((target("ssse3"))) inline void SplitSixteenPixels(const uint8_t* src, __m128i planes[3])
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

}  // namespace velorin
#endif
