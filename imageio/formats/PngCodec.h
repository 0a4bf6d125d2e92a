#pragma once
// PNG through libpng: colour becomes pf24RGB (an alpha channel its own buffer), gray pf8g.
#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imageio/formats/ContainerMetadata.h"
#include "imageio/io/Stream.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

// The size the IHDR chunk states, read from the first 24 bytes without decoding anything; false
// when they are not a PNG signature and IHDR.
bool ReadPngSize(TStream& stream, uint32_t& width, uint32_t& height);

void ReadPngStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context);
// Writes the metadata blocks given (ContainerMetadataToWrite) beside the picture.
void WritePngStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context,
                    const TContainerMetadata& metadata);

}  // namespace velorin
