#pragma once
// The run's side of --auto-orient: the turn that makes a file's picture upright, and the sizes and
// the centre cut of the upright picture worked out on the picture as it is stored.
#include <cstdint>

#include "batch/options/RunOptions.h"
#include "batch/photo/SizeRules.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

// The turn (an EXIF orientation value, see imaging/ImageTurn.h) the run gives a picture stored
// under `exifOrientation`: 1, none, without --auto-orient or for an upright picture.
int RunTurn(const TRunOptions& options, int32_t exifOrientation);

// A size after the turn; the same swap takes an upright size back to the stored one.
TSize TurnedSize(int turn, TSize size);
inline TSize TurnedSize(int turn, int32_t width, int32_t height) { return TurnedSize(turn, TSize{width, height}); }

// Cuts out of the stored picture the part that the turn makes the centre cut `box` of the upright
// picture, and turns it: the upright picture's centre cut, without turning the whole picture first.
// False when there was no memory for it; the picture is then as it was.
bool CutUprightCentre(TImageBuffer& picture, TSize box, int turn);

}  // namespace velorin
