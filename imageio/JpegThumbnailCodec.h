#pragma once
// The EXIF thumbnail's JPEG coding, which the JPEG reader and the saving code hand to the EXIF block.
#include "imageio/ExifBlock.h"
#include "imageio/JpegReader.h"

namespace velorin {

class TJpegThumbnailCodec final : public IExifThumbnailCodec {
public:
    explicit TJpegThumbnailCodec(const TJpegLimits& limits = {}) : limits_(limits) {}

    // Decoded within the limits, without metadata of its own.
    bool Decode(const uint8_t* jpeg, size_t size, TImageBuffer& thumbnail) const override;
    // Quality 80, YCbCr. A libjpeg error raises EJpegException, as in any save.
    bool Encode(TImageBuffer& thumbnail, std::vector<uint8_t>& jpeg) const override;

private:
    TJpegLimits limits_;
};

}  // namespace velorin
