#include "imageio/metadata/ExifOrientation.h"

#include <cstring>
#include <vector>

namespace velorin {

namespace {

void MirrorLeftRight(TImageBuffer& b)
{
    const int bpp = BytesPerPixelOf(b.PixelFormat());
    std::vector<uint8_t> px(static_cast<size_t>(bpp));
    for (int32_t y = 0; y < b.Height(); ++y) {
        uint8_t* r = b.Row(y);
        for (int32_t a = 0, z = b.Width() - 1; a < z; ++a, --z) {
            std::memcpy(px.data(), r + a * bpp, bpp);
            std::memcpy(r + a * bpp, r + z * bpp, bpp);
            std::memcpy(r + z * bpp, px.data(), bpp);
        }
    }
}

void MirrorTopBottom(TImageBuffer& b)
{
    std::vector<uint8_t> line(static_cast<size_t>(b.RowLength()));
    for (int32_t a = 0, z = b.Height() - 1; a < z; ++a, --z) {
        std::memcpy(line.data(), b.Row(a), line.size());
        std::memcpy(b.Row(a), b.Row(z), line.size());
        std::memcpy(b.Row(z), line.data(), line.size());
    }
}

// Clockwise: (x, y) goes to (H - 1 - y, x); counter-clockwise: to (y, W - 1 - x).
void QuarterTurn(TImageBuffer& b, bool clockwise)
{
    const int bpp = BytesPerPixelOf(b.PixelFormat());
    const int32_t W = b.Width(), H = b.Height();
    TImageBuffer turned;
    if (!turned.Allocate(H, W, b.PixelFormat())) return;
    for (int32_t y = 0; y < H; ++y) {
        const uint8_t* s = b.Row(y);
        for (int32_t x = 0; x < W; ++x) {
            const int32_t tx = clockwise ? H - 1 - y : y;
            const int32_t ty = clockwise ? x : W - 1 - x;
            std::memcpy(turned.Row(ty) + tx * bpp, s + x * bpp, bpp);
        }
    }
    b.Assign(turned);
}

}  // namespace

void ApplyExifOrientation(TImageBuffer& buffer, int orientation)
{
    if (buffer.IsEmpty() || BytesPerPixelOf(buffer.PixelFormat()) == 0) return;
    switch (orientation) {
    case 2: MirrorLeftRight(buffer); break;
    case 3: MirrorTopBottom(buffer); MirrorLeftRight(buffer); break;
    case 4: MirrorTopBottom(buffer); break;
    case 5: QuarterTurn(buffer, true); MirrorLeftRight(buffer); break;
    case 6: QuarterTurn(buffer, true); break;
    case 7: QuarterTurn(buffer, false); MirrorLeftRight(buffer); break;
    case 8: QuarterTurn(buffer, false); break;
    default: break;
    }
}

}  // namespace velorin
