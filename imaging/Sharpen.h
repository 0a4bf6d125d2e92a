#pragma once
// Sharpening after a downscale: an unsharp mask whose strength follows the reduction, so that a
// photo shrunk a lot regains the crispness the averaging took from it.
#include <cstdint>

#include "imaging/ImageBuffer.h"
#include "imaging/simd/RowKernels.h"

namespace velorin {

// The strength, in 1/256 of the difference from the blur, for a picture shrunk from `sourceLong`
// to `targetLong` pixels on its long edge: 64 up to twice smaller, 32 more for every further whole
// ratio, at most 192; 0 when nothing was shrunk.
int32_t SharpenAmount(int32_t sourceLong, int32_t targetLong);

// One channel of the mask. `blur16` is sixteen times the 3 x 3 blur around it (weights 1 2 1,
// 2 4 2, 1 2 1); with d = 16 * level - blur16 a level whose |d| is at most kSharpenThreshold16 is
// kept, as noise and smooth skies are; otherwise it becomes level + (amount * d + 2048) >> 12
// (the shift rounds towards minus infinity), clamped to 0..255.
uint8_t UnsharpLevel(int32_t level, int32_t blur16, int32_t amount);

// Every channel of a pf24RGB picture through UnsharpLevel, its blur taken from the unsharpened
// picture with the edge pixels repeated outside it. Another pixel format, or amount 0, is left.
void Sharpen(TImageBuffer& image, int32_t amount);

}  // namespace velorin
