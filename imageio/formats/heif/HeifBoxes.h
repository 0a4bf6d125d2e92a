#pragma once
// The box structure of a HEIF file, walked before libheif sees it: every box within its parent
// and the file, the item counts within the bytes that must hold them, and the turns, mirrors and
// crops the primary item carries of its own.
#include <cstdint>
#include <vector>

#include "imageio/io/ByteView.h"

namespace velorin {

// One of the primary item's transforms, in the order the file applies them.
struct THeifTransform {
    enum class TKind { Rotate, Mirror, Crop } Kind = TKind::Rotate;
    int QuarterTurns = 0;  // Rotate: counter-clockwise, 0 to 3
    int Axis = 0;          // Mirror: 0 flips top and bottom, 1 left and right
    // Crop: the clean aperture's width, height and centre offsets as numerator, denominator pairs.
    int64_t Clap[8] = {};
};

struct THeifBoxes {
    bool valid = false;             // boxes nest within the file and the counts fit their boxes
    bool primaryTransformed = false;  // an irot of a non-zero angle or an imir on the primary item
    uint32_t items = 0;             // item information entries
    std::vector<THeifTransform> primaryTransforms;  // irot, imir and clap of the primary item
};

THeifBoxes ScanHeifBoxes(ByteView file);

}  // namespace velorin
