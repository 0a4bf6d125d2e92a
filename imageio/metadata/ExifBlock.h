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
// What a build left out of the parsed block's values.
struct TExifBuildLosses {
    bool unreadableEntries = false;  // entries no reader could read
    bool makerNote = false;          // a maker note that would not read back as its source
};
// "Exif", two zero bytes and a TIFF structure, in the parsed block's byte order (little-endian
// for a block made from nothing).
std::vector<uint8_t> BuildExifBlock(TIOParams& params, const IExifThumbnailCodec& thumbnails,
                                    const TExifBuildOptions& options = {}, TExifBuildLosses* losses = nullptr);

}  // namespace velorin
