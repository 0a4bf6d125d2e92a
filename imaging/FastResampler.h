#pragma once
// Box averages when shrinking, 17-bit fixed-point linear interpolation when enlarging (rfFastLinear).
#include "imaging/ImageBuffer.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

// Target allocated in the source's format: pf24RGB, or pf8g for the single-channel twin.
// `workers` threads take bands of target rows; the result does not depend on their number.
void FastResample(TImageBuffer& source, TImageBuffer& target, const TProgressFn& progress, int workers = 1);

}  // namespace velorin
