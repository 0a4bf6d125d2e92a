#pragma once
#include <QString>

#include <string>

#include "imaging/ImageBuffer.h"

namespace velorin::test {

// Writes a w x h JPEG of a fixed gradient at `dpi`; with `exifThumbnail` it carries a camera-like
// EXIF block with a grey 160 x 120 thumbnail.
void MakeJpeg(const QString& path, int w, int h, int dpi = 300, bool exifThumbnail = false);

// A picture whose every turn and mirror shows: soft gradients, a dark block in its top-left corner
// and a light bar along its top.
void MakeUprightPicture(TImageBuffer& picture, int w, int h);

// Writes `upright` as a camera stored it under the EXIF orientation: the pixels turned the other
// way, the value and the stored pixel dimensions in EXIF; with `thumbnail` an EXIF thumbnail of it
// at a quarter of its size, stored the same way; `xmp` as its XMP packet when not empty.
void MakeOrientedJpeg(const QString& path, TImageBuffer& upright, int orientation, bool thumbnail = false,
                      const std::string& xmp = {}, int quality = 95);

// The mean absolute difference of the two pictures' channels; -1 when their sizes differ. A picture
// against itself through a JPEG save stays within a few levels; turned the wrong way, far beyond.
double MeanDifference(TImageBuffer& a, TImageBuffer& b);

}  // namespace velorin::test
