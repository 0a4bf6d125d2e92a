#pragma once
// The density of the JFIF header a save writes: the resolution in dots per inch where its 16-bit
// fields hold it, the source's aspect ratio where the source gave only that and the resolution is
// still the one the load settled on.
#include <cstdint>

#include "imageio/IOParams.h"

namespace velorin {

struct TJfifDensity {
    uint8_t unit = 1;  // 0: an aspect ratio only; 1: dots per inch
    uint16_t x = 0;
    uint16_t y = 0;
};

// A resolution too large for the fields is written as its aspect ratio when the EXIF block carries
// the exact figures, else scaled down to fit with its aspect kept; one below 1 as a ratio of 1:1.
TJfifDensity JfifDensityToWrite(const TIOParams& params);

}  // namespace velorin
