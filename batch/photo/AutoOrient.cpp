/*
 * Picks the run's turn and cuts an upright centre box by mapping its corners back to stored
 * pixels, so that only the cut piece is copied and turned.
 */
#include "batch/photo/AutoOrient.h"

#include <algorithm>
#include <cstring>

#include "imaging/ImageTurn.h"

namespace velorin {

namespace {

// The stored rectangle [x0, x1] x [y0, y1] of `from` into a new picture.
bool Cut(TImageBuffer& from, TImageBuffer& to, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (!to.Allocate(x1 - x0 + 1, y1 - y0 + 1, from.PixelFormat())) return false;
    std::memcpy(to.Palette(), from.Palette(), 768);
    from.CopyRect(to, x0, y0, 0, 0, to.Width(), to.Height());
    return true;
}

}  // namespace

int RunTurn(const TRunOptions& options, int32_t exifOrientation)
{
    return options.extra.autoOrient ? UprightTurn(exifOrientation) : 1;
}

TSize TurnedSize(int turn, TSize size) { return TurnSwapsSides(turn) ? TSize{size.h, size.w} : size; }

bool CutUprightCentre(TImageBuffer& picture, TSize box, int turn)
{
    const int32_t W = picture.Width(), H = picture.Height();
    const TSize upright = TurnedSize(turn, W, H);
    // Halves round down: an upright width of 101 with a box of 50 starts at 25, leaving 26 on the
    // right.
    const int32_t left = (upright.w - box.w) / 2, top = (upright.h - box.h) / 2;
    int32_t ax, ay, bx, by;
    UprightToStored(turn, W, H, left, top, ax, ay);
    UprightToStored(turn, W, H, left + box.w - 1, top + box.h - 1, bx, by);
    // The turn can swap which corner has the smaller coordinate, so they are sorted for Cut, whose
    // bounds are inclusive.
    const int32_t x0 = std::min(ax, bx), y0 = std::min(ay, by), x1 = std::max(ax, bx), y1 = std::max(ay, by);
    TImageBuffer cut;
    if (!Cut(picture, cut, x0, y0, x1, y1)) return false;
    if (picture.HasAlphaChannel() && !Cut(*picture.AlphaChannel(), *cut.AlphaChannel(), x0, y0, x1, y1)) return false;
    if (!TurnUpright(cut, turn)) return false;
    // Comes last, so that a failure in any earlier step leaves the picture untouched.
    picture.Assign(cut);
    return true;
}

}  // namespace velorin
