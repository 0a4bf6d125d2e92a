#pragma once
// Turning a JPEG picture upright without decoding it: libjpeg-turbo moves its DCT blocks, so no
// pixel of the picture changes.
#include <cstdint>
#include <vector>

#include "imageio/IOParams.h"

namespace velorin {

// The JPEG file `source` turned upright for the EXIF orientation into `out`, with the parameters'
// segments as a JPEG save writes them (brought up to date first) and the JFIF resolution a save
// gives. False, `out` left empty, when the turn is not perfect (it would have to move partial MCU
// blocks of the right or bottom edge) or the library does not take the file without a warning.
bool TurnJpegLosslessly(const std::vector<uint8_t>& source, int orientation, TIOParams& params, std::vector<uint8_t>& out);

}  // namespace velorin
