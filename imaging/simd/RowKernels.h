#pragma once
// The resamplers' inner row loops, one table per instruction set, picked once per resample.
// Every table gives the bytes of the plain C++ rows: the kernels only add integers in another
// order, or divide in double precision where that truncates to the integer quotient.
#include <cstdint>

#include "imaging/CpuInfo.h"

namespace velorin {

// The columns of a kernel row whose contributors are one run of source pixels, with their weights
// laid out densely (see TDenseColumns in the kernel engine).
struct TDenseRow {
    const int32_t* start;      // first source pixel of each column
    const int32_t* taps;       // weights of each column, a multiple of 8; 0 leaves the column alone
    const int32_t* offset;     // where each column's weights begin in `weights`
    const int16_t* weights;
    const int32_t* weightSum;  // divisor of each column, 0 meaning 256
    int32_t width;
};

// The source columns first..last (inclusive) one target column of the fast engine sums.
struct TBoxSpan {
    int32_t first, last;
};

// Differences from the blur up to this (in sixteenths of a level) are left unsharpened.
constexpr int32_t kSharpenThreshold16 = 32;

struct TRowKernels {
    // A row of blue, green, red bytes into three 16-bit planes.
    void (*splitPlanes16)(const uint8_t* src, int32_t width, int16_t* b, int16_t* g, int16_t* r);
    // The dense columns of one kernel row from the planes, into the pixels of `dst` they cover.
    void (*denseRow)(const TDenseRow& dense, const int16_t* b, const int16_t* g, const int16_t* r, uint8_t* dst);
    // acc[i] += w1 * p1[i] + w2 * p2[i] for i < count; the weights fit 16 bits.
    void (*addRowPair)(const uint8_t* p1, const uint8_t* p2, int32_t w1, int32_t w2, int32_t* acc, int32_t count);
    // The three channel sums of each box of a row of blue, green, red bytes into sums[3 i + c];
    // `planes` is scratch of 3 x (width + 16) bytes.
    void (*boxSums3)(const uint8_t* src, int32_t width, const TBoxSpan* boxes, int32_t count, uint32_t* sums,
                     uint8_t* planes);
    // A row of blue, green, red bytes through UnsharpLevel (Sharpen.h) into dst, its blur from the
    // rows up, mid and down (mid is the row itself), the edge pixels repeated sideways.
    void (*sharpenRow)(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int32_t width, int32_t amount,
                       uint8_t* dst);
};

// The rows for `level`, or for the highest level below it that this build has.
const TRowKernels& RowKernels(TSimdLevel level);

}  // namespace velorin
