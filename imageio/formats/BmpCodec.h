#pragma once
// Windows bitmaps: uncompressed 1, 4, 8, 24 and 32 bits read; written as 24-bit (8-bit for gray).
#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imageio/io/Stream.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

void ReadBmpStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context);
void WriteBmpStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context);

}  // namespace velorin
