#pragma once
// Windows bitmaps: uncompressed 1, 4, 8, 24 and 32 bits read; written as 24-bit (8-bit for gray).
#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imageio/io/Stream.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

// The file and info headers' fields, as the file states them.
struct TBmpHeader {
    uint32_t DataOffset = 0;
    uint32_t HeaderSize = 0;
    int32_t Width = 0;
    int32_t Height = 0;  // negative: rows stored top down
    uint16_t Bits = 0;
    uint32_t Compression = 0;
    uint32_t XPelsPerMeter = 0, YPelsPerMeter = 0;
    uint32_t Colours = 0;
};

// Reads the first 54 bytes; false when they are not there or do not start with "BM".
bool ReadBmpHeader(TStream& stream, TBmpHeader& header);

void ReadBmpStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context);
void WriteBmpStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context);

}  // namespace velorin
