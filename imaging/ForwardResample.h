#pragma once
// Resampling a picture while it is read, for sources that only go forward (a decoder's rows).
#include <cstdint>

#include "imaging/ImageBuffer.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

// Fills `target` (allocated pf24RGB at the new size) from a W x H 24-bit source read forward, with
// the engine and the bytes TImageProc::Resample would give, on the calling thread. Returns false,
// having asked for no row, where that engine needs the whole picture.
bool ResampleForward(int32_t W, int32_t H, const TRowSource& sourceRow, TImageBuffer& target, TResampleFilter filter);

}  // namespace velorin
