#pragma once
// What loading an image file will take, told by its first bytes before anything is decoded.
#include <cstdint>
#include <string>

#include "imageio/io/Stream.h"
#include "imageio/jpeg/JpegCost.h"

namespace velorin {

struct TImageProbe {
    int32_t TypeCode = 0;  // the codec a load would pick by the extension; 0 for none
    int32_t Width = 0;     // the stored size; 0 when it could not be read
    int32_t Height = 0;
    TJpegCost Jpeg;        // for a JPEG whose header reads
    int32_t Orientation = 0;  // the EXIF orientation as the load reads it; 0 without EXIF
    // For HEIF, AVIF and WebP: the bytes their decoders take beside the file itself, the picture
    // given included.
    int64_t DecodeBytes = 0;

    // Both sides as a header states them, or 0 x 0 when either is 0 or too large to be a size.
    void SetSize(uint64_t width, uint64_t height);
};

// The file's codec and size. Raises nothing: a file that cannot be opened or whose header does
// not read gives the size 0, and its load then fails on its own.
TImageProbe ProbeImageFile(const std::string& fileName);

// The format the file's first bytes show (JPEG, PNG, TIFF, BMP, PNM, HEIC/HEIF, AVIF, WebP),
// whatever its name says; 0 when they show none of these or the file cannot be read.
int32_t TypeCodeOfContent(const std::string& fileName);
// Whether a WebP or box-structured (HEIC, HEIF, AVIF) file declares more bytes than it holds: its
// RIFF size, or one of its top-level boxes, runs past its end. False for other files and on errors.
bool ContainerCutShort(const std::string& fileName);

// A TIFF file's size from its first directory: the TIFF codec's probe.
void ProbeTiffStream(TStream& stream, TImageProbe& probe);

}  // namespace velorin
