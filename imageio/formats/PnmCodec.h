#pragma once
// Portable pixmap, graymap and bitmap files: the lossless road for exact pixel checks.
#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imageio/io/Stream.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

struct TPnmHeader {
    int Type = 0;  // the digit after "P"
    uint32_t Width = 0, Height = 0;
    uint32_t MaxValue = 1;  // 1 for bitmaps, which state none
};

// Reads "P1".."P6" and the numbers after it, up to the one delimiter that ends the header; false
// when they are not there. The values are as stated, unchecked.
bool ReadPnmHeader(TStream& stream, TPnmHeader& header);

// P1..P6. Colour becomes pf24RGB, gray pf8g, bitmaps pf1g. Bad data sets the abort flag.
void ReadPnmStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context);
// pf1g as P4, pf8g as P5, everything else as P6 (converted to pf24RGB).
void WritePnmStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context);

}  // namespace velorin
