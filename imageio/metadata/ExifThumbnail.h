#pragma once
// The EXIF thumbnail in IFD1: found and decoded when a block is parsed, and written back when one
// is built, as the source's bytes while the picture is the one read, else encoded anew.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imageio/IOParams.h"
#include "imageio/io/Stream.h"
#include "imageio/metadata/tiff/IfdReader.h"
#include "imageio/metadata/tiff/IfdWriter.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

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

// Length of the JPEG stream at the current position up to and including its EOI; position kept.
int32_t MeasureJpegStream(TStream& stream);

// The JPEG stream of IFD1 decoded; false when there is none or it fails.
bool DecodeThumbnail(const TIfdReader& r, const std::vector<TIfdEntry>& ifd1, const IExifThumbnailCodec& codec,
                     TImageBuffer& thumbnail);
// The bytes IFD1's image is made of: the JPEG stream of tag 513, else the strips of tag 273.
std::vector<std::vector<uint8_t>> ThumbnailChunks(const TIfdReader& r, const std::vector<TIfdEntry>& ifd1);
// A checksum of the picture, so a build can tell the parsed thumbnail from a changed one; 0 for none.
uint64_t PictureChecksum(TImageBuffer* image);
// IFD1 after IFD0, linked from it; nothing without a thumbnail.
void AddThumbnail(TIfdWriter& w, uint32_t ifd0, TIOParams& params, const IExifThumbnailCodec& codec);

}  // namespace velorin
