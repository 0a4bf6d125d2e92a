#pragma once
#include <cstdint>

namespace velorin {

enum TPixelFormat : uint8_t {
    pfNone = 0,
    pf1g = 1,
    pf8p = 2,
    pf8g = 3,
    pfGray16 = 4,
    pf24RGB = 5,  // blue, green, red
    pf32f = 6,
    pfCMYK = 7,
    pfRGB48 = 8,  // red, green, blue, 16 bits each
    pfCIELab = 9,
    pfRGB32 = 10,
};

int BitsPerPixelOf(TPixelFormat f);
int ChannelCountOf(TPixelFormat f);
// Whole bytes per pixel for the formats that have them; 0 for pf1g and pfNone.
int BytesPerPixelOf(TPixelFormat f);
const char* PixelFormatName(TPixelFormat f);

}  // namespace velorin
