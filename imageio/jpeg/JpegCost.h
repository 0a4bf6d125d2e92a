#pragma once
// What decoding a JPEG will cost, read from its header before anything is decoded.
#include <cstdint>

struct jpeg_decompress_struct;

namespace velorin {

struct TJpegCost {
    int32_t Width = 0;  // the stored size
    int32_t Height = 0;
    int32_t Components = 0;
    int64_t Blocks = 0;              // 8 x 8 blocks of every component, padded as libjpeg pads them
    bool WholeCoefficients = false;  // several scans: every coefficient is held until the last one
    int64_t DataBytes = 0;           // the stream from its start to its end

    // libjpeg's whole-picture coefficient buffer, two bytes a coefficient; 0 for a single scan.
    int64_t CoefficientBytes() const { return WholeCoefficients ? Blocks * 128 : 0; }
    // Fewer bits than blocks: not even a first scan fits, so nearly all of the picture is missing.
    bool DataTooShort() const { return Blocks > DataBytes * 8; }
};

// Read from a decoder whose header has been read; `dataBytes` is what the stream holds.
TJpegCost MeasureJpegCost(const jpeg_decompress_struct& cinfo, int64_t dataBytes);

}  // namespace velorin
