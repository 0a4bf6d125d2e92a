#pragma once
// A picture brought to a given canvas around its centre: cut where the canvas is smaller, extended
// with a colour where it is larger (the odd pixel goes to the right or bottom, as the canvas resize
// does). The centre cut after scaling and the padding to a box both come here.
#include <cstdint>

#include "imaging/ImageBuffer.h"

namespace velorin {

// 0xRRGGBB as the image code's colour value, whose low byte is red.
double ColourValue(uint32_t rgb);

// Unlike TImageProc::ImageResize a picture of one pixel keeps it.
void CentredCanvas(TImageBuffer& image, int32_t width, int32_t height, uint32_t rgb);

}  // namespace velorin
