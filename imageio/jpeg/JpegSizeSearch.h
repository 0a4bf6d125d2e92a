#pragma once
// A JPEG no larger than a number of bytes, its quality lowered no further than it must be.
#include <cstdint>
#include <vector>

#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imageio/QualitySearch.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

inline constexpr int32_t kJpegFloorQuality = kFloorQuality;
inline constexpr int32_t kJpegSizeSearchEncodes = kQualitySearchEncodes;
using TJpegSizeResult = TQualitySearchResult;

// Encodes the image in memory at the parameters' quality with their segments, brought up to date
// as a save does, into `bytes`.
void EncodeJpegAt(std::vector<uint8_t>& bytes, TImageBuffer& image, TIOParams& params, TProgressContext& context);

// Encodes the image in memory with the parameters' segments, brought up to date as a save does.
// At the chosen quality when that fits into maxBytes; else without the EXIF thumbnail, when that is
// enough; else (thumbnail left out) as TQualitySearch::Finish searches, from kJpegFloorQuality up
// to the chosen quality. The encodes are at most kJpegSizeSearchEncodes. `image` becomes 24-bit as
// for a save; the parameters end with the quality and segments of `bytes`. Failure sets the
// context's abort flag.
TJpegSizeResult EncodeJpegWithin(std::vector<uint8_t>& bytes, TImageBuffer& image, TIOParams& params,
                                 int64_t maxBytes, TProgressContext& context);

}  // namespace velorin
