#pragma once
// Turning and mirroring a picture stored under one of the eight EXIF orientations into the
// picture as it is meant to be seen. The values, by where the stored picture's first row ends up:
// 1 upright, 2 mirrored left-right, 3 turned half round, 4 mirrored top-bottom, 5 mirrored along
// the main diagonal, 6 turned a quarter clockwise to stand upright, 7 mirrored along the other
// diagonal, 8 turned a quarter counter-clockwise. Any other value is taken as 1.
#include <cstdint>

#include "imaging/ImageBuffer.h"

namespace velorin {

// The value itself from 2 to 8, else 1.
int UprightTurn(int orientation);
// True for 5 to 8: the upright picture is as wide as the stored one is high.
bool TurnSwapsSides(int orientation);
// The value whose turn undoes this one's (6 and 8 undo each other; every other turn undoes itself).
int InverseTurn(int orientation);

// The stored picture's pixel (x, y) that shows at (ux, uy) of the upright one; `width` and `height`
// are the stored picture's.
void UprightToStored(int orientation, int32_t width, int32_t height, int32_t ux, int32_t uy, int32_t& x, int32_t& y);

// Makes the buffer (its alpha channel too) the upright picture, exactly: every pixel moves, none
// changes. Works on every pixel format and store, a temporary-file store within a bounded scratch.
// False when the memory for a turned copy could not be had; the buffer is then as it was.
bool TurnUpright(TImageBuffer& buffer, int orientation);

}  // namespace velorin
