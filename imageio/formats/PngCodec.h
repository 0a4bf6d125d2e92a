#pragma once
// PNG through libpng: colour becomes pf24RGB (an alpha channel its own buffer), gray pf8g.
#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imageio/io/Stream.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

void ReadPngStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context);
void WritePngStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context);

}  // namespace velorin
