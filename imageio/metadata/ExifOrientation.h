#pragma once
#include "imaging/ImageBuffer.h"

namespace velorin {

// Turns or mirrors the buffer so the picture stands upright for an EXIF orientation value.
void ApplyExifOrientation(TImageBuffer& buffer, int orientation);

}  // namespace velorin
