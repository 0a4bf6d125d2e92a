#pragma once
// The box structure of a HEIF file, walked before libheif sees it: every box within its parent
// and the file, the item counts within the bytes that must hold them, and whether the primary
// item carries a turn or a mirror of its own.
#include <cstdint>

#include "imageio/io/ByteView.h"

namespace velorin {

struct THeifBoxes {
    bool valid = false;             // boxes nest within the file and the counts fit their boxes
    bool primaryTransformed = false;  // an irot of a non-zero angle or an imir on the primary item
    uint32_t items = 0;             // item information entries
};

THeifBoxes ScanHeifBoxes(ByteView file);

}  // namespace velorin
