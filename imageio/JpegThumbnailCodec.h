#pragma once
// The EXIF thumbnail's JPEG coding, which the JPEG reader and the saving code hand to the EXIF block.
#include "imageio/ExifBlock.h"

namespace velorin {

class TJpegThumbnailCodec final : public IExifThumbnailCodec {
public:
    // Decoded without metadata of its own.
    bool Decode(const uint8_t* jpeg, size_t size, TImageBuffer& thumbnail) const override;
    // Quality 80, YCbCr. A libjpeg error raises EJpegException, as in any save.
    bool Encode(TImageBuffer& thumbnail, std::vector<uint8_t>& jpeg) const override;
};

}  // namespace velorin
