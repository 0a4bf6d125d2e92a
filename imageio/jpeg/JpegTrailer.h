#pragma once
// What a JPEG file holds after its picture's scans: the pictures of a multi-picture file with EXIF
// blocks of their own, blocks a program appended after the end of image. A copy written around the
// picture ends at its end of image, so such a position goes only when the photo is written again.
#include <string>

namespace velorin {

// True when the file holds, after its first scan begins, an EXIF block with a GPS pointer or XMP
// with a position. A file that cannot be read holds none.
bool JpegTrailerHoldsLocation(const std::string& fileName);

}  // namespace velorin
