/*
 * Applies a HEIF file's rotations, mirrors and crops to a picture already decoded into the buffer.
 * Rotations and mirrors become an EXIF orientation for the shared turning code; a crop goes
 * through exact fractions to a pixel rectangle that is cut from the colours and the alpha alike.
 * The transforms run in list order, each on the size the one before it left.
 */
#include "imageio/formats/heif/HeifTransforms.h"

#include <algorithm>
#include <climits>

#include "imaging/ImageTurn.h"

namespace velorin {

namespace {

// A fraction of the clean aperture box; the denominators were checked to be positive. The box
// holds 32-bit values, and no expression below multiplies more than three of them.
struct Fraction {
    __int128 n = 0, d = 1;
};

Fraction Add(Fraction a, Fraction b) { return {a.n * b.d + b.n * a.d, a.d * b.d}; }
Fraction Sub(Fraction a, Fraction b) { return {a.n * b.d - b.n * a.d, a.d * b.d}; }
// Towards zero, as C division.
int64_t Clamped(__int128 v) { return static_cast<int64_t>(std::clamp<__int128>(v, INT32_MIN, INT32_MAX)); }
int64_t RoundDown(Fraction f) { return Clamped(f.n / f.d); }
// Half is added before the cut: 7/2 becomes (7 + 1) / 2 = 4.
int64_t Round(Fraction f) { return Clamped((f.n + f.d / 2) / f.d); }

// The EXIF orientation whose upright turn does what the transform does to the picture.
int OrientationOf(const THeifTransform& t)
{
    if (t.Kind == THeifTransform::TKind::Mirror) return t.Axis == 0 ? 4 : 2;
    // One quarter turn counter-clockwise is what setting orientation 8 upright does, and three are
    // orientation 6; the mask keeps the index within the table.
    static constexpr int kCounterClockwise[4] = {1, 8, 3, 6};
    return kCounterClockwise[t.QuarterTurns & 3];
}

// Both new buffers are allocated before any pixels are exchanged, so a failure for want of memory
// leaves the picture as it was.
bool Crop(TImageBuffer& image, int32_t left, int32_t top, int32_t width, int32_t height)
{
    TImageBuffer cropped;
    if (!cropped.Allocate(width, height, image.PixelFormat())) return false;
    image.CopyRect(cropped, left, top, 0, 0, width, height);
    if (image.HasAlphaChannel()) {
        TImageBuffer& alpha = *image.AlphaChannel();
        TImageBuffer croppedAlpha;
        if (!croppedAlpha.Allocate(width, height, alpha.PixelFormat())) return false;
        alpha.CopyRect(croppedAlpha, left, top, 0, 0, width, height);
        const bool full = alpha.AlphaFull();
        alpha.ExchangePixels(croppedAlpha);
        alpha.SetAlphaFull(full);
    }
    image.ExchangePixels(cropped);
    return true;
}

}  // namespace

bool CleanAperture(const THeifTransform& crop, int32_t width, int32_t height, int32_t& left, int32_t& top,
                   int32_t& cropWidth, int32_t& cropHeight)
{
    const int64_t* c = crop.Clap;
    for (int i = 1; i < 8; i += 2)
        if (c[i] <= 0) return false;
    const Fraction apertureWidth{c[0], c[1]}, apertureHeight{c[2], c[3]};
    const Fraction horizontal{c[4], c[5]}, vertical{c[6], c[7]};
    const Fraction one{1, 1};
    // The aperture's centre lies at offset + (side - 1) / 2; its first column half its width before.
    const auto first = [&](Fraction offset, Fraction aperture, int32_t side) {
        const Fraction centre = Add(offset, Fraction{side - 1, 2});
        const Fraction half = Fraction{Sub(aperture, one).n, Sub(aperture, one).d * 2};
        return RoundDown(Sub(centre, half));
    };
    // A picture 100 wide with an aperture of 80 and no offset has its centre at 99/2 and half an
    // extent of 79/2, so x0 = 10, x1 = 79 + 10 = 89 and the width is 89 - 10 + 1 = 80.
    int64_t x0 = first(horizontal, apertureWidth, width);
    int64_t y0 = first(vertical, apertureHeight, height);
    int64_t x1 = Round(Add(Sub(apertureWidth, one), Fraction{x0, 1}));
    int64_t y1 = Round(Add(Sub(apertureHeight, one), Fraction{y0, 1}));
    // x1 and y1 are the last column and row inside the crop, so they are limited to side - 1.
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, width - 1);
    y1 = std::min<int64_t>(y1, height - 1);
    if (x0 >= x1 || y0 >= y1) return false;
    left = static_cast<int32_t>(x0);
    top = static_cast<int32_t>(y0);
    cropWidth = static_cast<int32_t>(x1 - x0 + 1);
    cropHeight = static_cast<int32_t>(y1 - y0 + 1);
    return true;
}

bool ApplyHeifTransforms(TImageBuffer& image, const std::vector<THeifTransform>& transforms)
{
    for (const THeifTransform& t : transforms) {
        if (t.Kind == THeifTransform::TKind::Crop) {
            int32_t left = 0, top = 0, width = 0, height = 0;
            if (!CleanAperture(t, image.Width(), image.Height(), left, top, width, height)) return false;
            if (!Crop(image, left, top, width, height)) return false;
        } else if (!TurnUpright(image, OrientationOf(t))) {
            return false;
        }
    }
    return true;
}

}  // namespace velorin
