#pragma once
// The EXIF APP1 block: parsed into the I/O parameters, rebuilt from them on saving.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imageio/IOParams.h"
#include "imageio/Stream.h"

namespace velorin {

struct TRational {
    int32_t numerator;
    int32_t denominator;
    bool operator==(const TRational&) const = default;
};

bool ParseExifBlock(const uint8_t* payload, size_t size, TIOParams& params);
struct TExifBuildOptions {
    bool thumbnail = true;
    bool makerNote = true;
};
// "Exif", two zero bytes and a little-endian TIFF structure.
std::vector<uint8_t> BuildExifBlock(TIOParams& params, const TExifBuildOptions& options = {});
// Length of the JPEG stream at the current position up to and including its EOI; position kept.
int32_t MeasureJpegStream(TStream& stream);
TRational RationalFromDouble(double value);

}  // namespace velorin
