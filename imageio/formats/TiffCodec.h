#pragma once
// TIFF through libtiff: the first page as pf24RGB; written as RGB with deflate compression.
#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imageio/io/Stream.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

void ReadTiffStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context);
void WriteTiffStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context);

}  // namespace velorin
