#pragma once
// Exact area coverage between the source and target pixel grids (rfBilinear, rfBicubic).
#include "imaging/ImageBuffer.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

// Target already allocated in the source's pixel format: pf8g, pf24RGB (8-bit channels),
// pfGray16, pfRGB48 (16-bit channels). Other formats are left alone.
// `workers` threads take bands of target rows; the result does not depend on their number.
void AreaResample(TImageBuffer& source, TImageBuffer& target, bool bicubic, const TProgressFn& progress,
                  int workers = 1);
// The 24-bit engine on the calling thread for a source read forward (a decoder), same bytes.
// Returns false, having asked for no row, when the height grows.
bool AreaResampleForward(int32_t W, int32_t H, const TRowSource& sourceRow, TImageBuffer& target, bool bicubic);

}  // namespace velorin
