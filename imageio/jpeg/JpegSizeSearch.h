#pragma once
// A JPEG no larger than a number of bytes, its quality lowered no further than it must be.
#include <cstdint>
#include <vector>

#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

// The lowest quality the search goes down to: the lowest a user can choose.
inline constexpr int32_t kJpegFloorQuality = 10;
// Encodes one search takes at most: the chosen quality's and nine more. Seven bisect the 90
// qualities from 10 to 99 to the last one even where interpolating did not help; two spare let
// interpolation run long enough to pay: about five encodes on average over real photos and limits,
// against six and a half with one spare.
inline constexpr int32_t kJpegSizeSearchEncodes = 10;

struct TJpegSizeResult {
    int32_t quality = 0;            // of the bytes given
    bool thumbnailDropped = false;  // the EXIF thumbnail was left out to meet the limit
    bool fits = true;               // false: at the floor quality it is still larger
    int64_t size = 0;
    int32_t encodes = 0;
};

// Encodes the image in memory with the parameters' segments, brought up to date as a save does.
// At the chosen quality when that fits into maxBytes; else without the EXIF thumbnail, when that is
// enough; else (thumbnail left out) at the highest quality from kJpegFloorQuality up to the chosen
// one that fits, interpolated between the encodes' sizes while the encodes left allow, bisected
// after; when even the floor does not fit, at the floor. The encodes are at most
// kJpegSizeSearchEncodes, and the quality found is the best for sizes that fall as the quality
// does (which is how JPEG behaves, but not guaranteed). `image` becomes 24-bit
// as for a save; the parameters end with the quality and segments of `bytes`. Failure sets the
// context's abort flag.
TJpegSizeResult EncodeJpegWithin(std::vector<uint8_t>& bytes, TImageBuffer& image, TIOParams& params,
                                 int64_t maxBytes, TProgressContext& context);

}  // namespace velorin
