#pragma once
// Box averages when shrinking, 17-bit fixed-point linear interpolation when enlarging (rfFastLinear).
#include "imaging/ImageBuffer.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

// Target allocated in the source's format: pf24RGB, or pf8g for the single-channel twin.
void FastResample(TImageBuffer& source, TImageBuffer& target, const TProgressFn& progress);

}  // namespace velorin
