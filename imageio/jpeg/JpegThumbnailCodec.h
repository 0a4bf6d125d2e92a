#pragma once
// The EXIF thumbnail's JPEG coding, which the JPEG reader and the saving code hand to the EXIF block.
#include "imageio/metadata/ExifBlock.h"
#include "imageio/jpeg/JpegReader.h"

namespace velorin {

class TJpegThumbnailCodec final : public IExifThumbnailCodec {
public:
    // An EXIF thumbnail shares one 64 KB segment with the rest of the block: even at half a bit per
    // pixel, far below what any camera writes, that is a megapixel. A frame declaring more is not
    // a thumbnail and is dropped before anything is decoded; the photo itself stays.
    static constexpr int64_t kMaxPixels = 1 << 20;

    explicit TJpegThumbnailCodec(const TJpegLimits& limits = {}) : limits_(limits) {}

    // Decoded within the limits and kMaxPixels, without metadata of its own.
    bool Decode(const uint8_t* jpeg, size_t size, TImageBuffer& thumbnail) const override;
    // Quality 80, YCbCr. False when libjpeg fails, as a save does.
    bool Encode(TImageBuffer& thumbnail, std::vector<uint8_t>& jpeg) const override;

private:
    TJpegLimits limits_;
};

}  // namespace velorin
