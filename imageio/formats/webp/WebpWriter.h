#pragma once
// WebP through libwebp (lossy), its EXIF, XMP and ICC chunks through the muxer.
#include <cstdint>
#include <vector>

#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imageio/formats/ContainerMetadata.h"
#include "imageio/io/Stream.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

// libwebp's quality for a JPEG quality (10..100): the lowest at which a photo's SSIM reaches the
// JPEG's, which at the same number it does not (80 -> 90, 75 -> 88, 50 -> 76); 100 stays the best.
int32_t WebpQualityFor(int32_t jpegQuality);

// The whole file in memory at `quality` (libwebp's 0..100); false when the picture cannot be
// encoded or the metadata not be muxed.
bool EncodeWebp(TImageBuffer& image, int32_t quality, const TContainerMetadata& metadata, std::vector<uint8_t>& bytes);

// At the parameters' WebpQuality; a failed encode or write sets the abort flag.
void WriteWebpStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context,
                     const TContainerMetadata& metadata);

}  // namespace velorin
