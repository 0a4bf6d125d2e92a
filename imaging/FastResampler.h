#pragma once
// Box averages when shrinking, 17-bit fixed-point linear interpolation when enlarging (rfFastLinear).
#include "imaging/ImageBuffer.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

// Target allocated in the source's format: pf24RGB, or pf8g for the single-channel twin.
// `workers` threads take bands of target rows; the result does not depend on their number.
void FastResample(TImageBuffer& source, TImageBuffer& target, const TProgressFn& progress, int workers = 1);
// The 24-bit engine on the calling thread for a source read forward (a decoder), same bytes.
// Returns false, having asked for no row, for a size it would not change or rows it would go back to.
bool FastResampleForward(int32_t W, int32_t H, const TRowSource& sourceRow, TImageBuffer& target);

}  // namespace velorin
