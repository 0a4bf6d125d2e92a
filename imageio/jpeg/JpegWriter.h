#pragma once
// Encodes an image buffer as a JPEG stream with the parameters' settings and kept segments.
#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imageio/io/Stream.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

// Failure, a libjpeg error included, sets *context.AbortFlag.
void WriteJpegStream(TStream& output, TImageBuffer& image, TIOParams& params, TProgressContext& context);

}  // namespace velorin
