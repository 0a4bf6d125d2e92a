#pragma once
#include <QString>

namespace velorin::test {

// Writes a w x h JPEG of a fixed gradient at `dpi`; with `exifThumbnail` it carries a camera-like
// EXIF block with a grey 160 x 120 thumbnail.
void MakeJpeg(const QString& path, int w, int h, int dpi = 300, bool exifThumbnail = false);

}  // namespace velorin::test
