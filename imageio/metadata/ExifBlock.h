#pragma once
// The EXIF APP1 block: parsed into the I/O parameters, rebuilt from them on saving.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imageio/IOParams.h"
#include "imageio/io/Stream.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

struct TRational {
    int32_t numerator;
    int32_t denominator;
    bool operator==(const TRational&) const = default;
};

// How the thumbnail's pixels are compressed is the JPEG codec's business: it hands itself in here.
class IExifThumbnailCodec {
public:
    // Decodes one whole JPEG stream; false when it fails or gives no picture.
    virtual bool Decode(const uint8_t* jpeg, size_t size, TImageBuffer& thumbnail) const = 0;
    // False when the thumbnail could not be encoded.
    virtual bool Encode(TImageBuffer& thumbnail, std::vector<uint8_t>& jpeg) const = 0;

protected:
    ~IExifThumbnailCodec() = default;
};

bool ParseExifBlock(const uint8_t* payload, size_t size, TIOParams& params, const IExifThumbnailCodec& thumbnails);
struct TExifBuildOptions {
    bool thumbnail = true;
    bool makerNote = true;
};
// "Exif", two zero bytes and a little-endian TIFF structure.
std::vector<uint8_t> BuildExifBlock(TIOParams& params, const IExifThumbnailCodec& thumbnails,
                                    const TExifBuildOptions& options = {});
// Length of the JPEG stream at the current position up to and including its EOI; position kept.
int32_t MeasureJpegStream(TStream& stream);
TRational RationalFromDouble(double value);

}  // namespace velorin
