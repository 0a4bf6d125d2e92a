#pragma once
// The metadata blocks of a HEIF, AVIF or WebP file as the container holds them: what a reader
// found and what a writer puts into its boxes or chunks. The top of imageio moves them to and from
// the parameters' EXIF, XMP and ICC, as a JPEG's segments are.
#include <cstdint>
#include <string>
#include <vector>

namespace velorin {

struct TContainerMetadata {
    std::vector<uint8_t> exif;  // the TIFF structure, from its byte order mark on
    std::string xmp;
    std::vector<uint8_t> icc;
    std::string comment;  // a JPEG's COM segments, for a writer whose format has a place for them
};

}  // namespace velorin
