/*
 * Turns 0xRRGGBB into the red-lowest order by swapping the outer bytes (0x112233 becomes 0x332211)
 * and leaves the centred cutting or extending to TImageBuffer::Resize.
 */
#include "imaging/CentredCanvas.h"

namespace velorin {

double ColourValue(uint32_t rgb)
{
    return static_cast<double>(((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu));
}

void CentredCanvas(TImageBuffer& image, int32_t width, int32_t height, uint32_t rgb)
{
    if (image.IsEmpty() || width <= 0 || height <= 0) return;
    if (width == image.Width() && height == image.Height()) return;
    image.Resize(width, height, ColourValue(rgb), 255, haCenter, vaCenter);
}

}  // namespace velorin
