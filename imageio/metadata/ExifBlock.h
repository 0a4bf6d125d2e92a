#pragma once
// The EXIF APP1 block: parsed into the I/O parameters, rebuilt from them on saving.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imageio/IOParams.h"
#include "imageio/metadata/ExifRational.h"
#include "imageio/metadata/ExifThumbnail.h"

namespace velorin {

bool ParseExifBlock(const uint8_t* payload, size_t size, TIOParams& params, const IExifThumbnailCodec& thumbnails);
struct TExifBuildOptions {
    bool thumbnail = true;
    bool makerNote = true;
};
// "Exif", two zero bytes and a TIFF structure, in the parsed block's byte order (little-endian
// for a block made from nothing).
std::vector<uint8_t> BuildExifBlock(TIOParams& params, const IExifThumbnailCodec& thumbnails,
                                    const TExifBuildOptions& options = {});

}  // namespace velorin
