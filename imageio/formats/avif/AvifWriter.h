#pragma once
// AVIF through libavif's encoder (AV1, 4:2:0, 8 bits), with EXIF, XMP and ICC.
#include <cstdint>
#include <vector>

#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imageio/formats/ContainerMetadata.h"
#include "imageio/io/Stream.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

// The AVIF quality (0..100) for a JPEG quality (10..100): the lowest at which a photo's SSIM reaches
// the JPEG's (80 -> 77, 75 -> 74, 50 -> 58); 100 stays the best.
int32_t AvifQualityFor(int32_t jpegQuality);

// libavif's quantizer (0 best .. 63 worst) for an AVIF quality: (100 - quality) * 63 / 100, rounded.
int32_t AvifQuantizerFor(int32_t quality);

// The whole file in memory at `quality` (0..100) and libavif's `speed` (0..10), on one thread;
// false when the picture cannot be encoded.
bool EncodeAvif(TImageBuffer& image, int32_t quality, int32_t speed, const TContainerMetadata& metadata,
                std::vector<uint8_t>& bytes);

// At the parameters' AvifQuality and AvifSpeed; a failed encode or write sets the abort flag.
void WriteAvifStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context,
                     const TContainerMetadata& metadata);

}  // namespace velorin
