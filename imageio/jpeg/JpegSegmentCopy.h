#pragma once
// A JPEG file written anew around its compressed picture: the metadata segments given take the
// place of the file's own APPn and COM segments, while the frame, its tables and the entropy-coded
// data are copied byte for byte. Nothing is decoded or encoded again.
#include <cstdint>

#include "imageio/io/Stream.h"
#include "imageio/metadata/MarkerList.h"

namespace velorin {

enum class TJpegCopyResult : uint8_t {
    Written,
    Unsafe,       // the file's structure is not one that can be taken apart safely
    WriteFailed,
};

// Reads the JPEG stream of `input` from its start of image and writes to `output`: the start of
// image; the file's first APP0 when it is JFIF; `markers` in their order, except that the file's
// own Adobe APP14 segments (they say how the colours are coded) take the place of the list's, or
// of where an APP14 would sort when the list has none; then every
// other segment from the first table to the end of image in the file's order, the scans'
// entropy-coded data and restart markers with them, the APPn and COM segments left out wherever
// they stand. What follows the end of image is not copied. Anything but Written leaves `output`
// unfinished, for the caller to drop. Unsafe: a segment runs past the end, a marker stands where
// it has no place (a second frame, a hierarchical or unknown marker, bytes that are no marker),
// or there is no frame, scan or end of image.
TJpegCopyResult CopyJpegAroundSegments(TStream& input, TStream& output, const TMarkerList& markers);

}  // namespace velorin
