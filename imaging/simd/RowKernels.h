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

// The dense columns of a kernel row in groups of two or four, for a row summed as bytes: each
// group of target columns (g c .. g c + c - 1) takes `steps[g]` steps of sixteen taps from the byte
// planes, each column in a 128-bit lane of its own, each step's weights the sixteen signed bytes of
// every column in turn. The axis lays this out only where every sum is exact in it (TByteGroups).
struct TByteGroupRow {
    const int32_t* start;   // first source pixel of each column
    const int32_t* steps;
    const int32_t* offset;  // where each group's weights begin in `weights`
    const int8_t* weights;
    const float* inverse;   // per column four times 1 / its divisor
    int32_t groups;
    int32_t width;          // target columns; the last group may have fewer
    int32_t stride;         // bytes of each of the three byte planes
};

// The source columns first..last (inclusive) one target column of the fast engine sums.
struct TBoxSpan {
    int32_t first, last;
};

// A piece of the area engine's walk along a row: `length` of source column x, added to target
// column `col` (none when col is the target's width or more); u is where it samples when enlarging.
struct TAreaSegment {
    double length;
    double u;
    int32_t x;
    int32_t col;
};

struct TRowKernels {
    // A row of blue, green, red bytes into three 16-bit planes.
    void (*splitPlanes16)(const uint8_t* src, int32_t width, int16_t* b, int16_t* g, int16_t* r);
    // The dense columns of one kernel row from the planes, into the pixels of `dst` they cover.
    void (*denseRow)(const TDenseRow& dense, const int16_t* b, const int16_t* g, const int16_t* r, uint8_t* dst);
    // acc[i] += w1 * p1[i] + w2 * p2[i] for i < count; the weights fit 16 bits.
    void (*addRowPair)(const uint8_t* p1, const uint8_t* p2, int32_t w1, int32_t w2, int32_t* acc, int32_t count);
    // A row of blue, green, red bytes split into the three byte planes (3 x row.stride bytes, zero
    // behind the first `width` of each) and the groups of `byteGroup` columns summed from them into
    // `dst`; null where the level has none, and the row then goes through the 16-bit planes.
    void (*byteRow)(const TByteGroupRow& row, const uint8_t* src, int32_t width, uint8_t* planes, uint8_t* dst);
    int32_t byteGroup;
    // One row of the kernel engine's vertical pass whole: dst[i] = ProductByte(sum over t of
    // weights[t] x rows[t][i], inverse) for i < count, the weights within 16 bits and the reciprocal
    // a checked one; null where the level has none.
    void (*verticalRow)(const uint8_t* const* rows, const int32_t* weights, int32_t taps, float inverse, int32_t count,
                        uint8_t* dst);
    // The area engine's shrinking walk over one source row of W blue, green, red bytes: target
    // column col takes the `perColumn` segments from segs[col x perColumn], in order,
    // acc[4 col + c] += (length x ylen) x channel c of pixel x, each product and sum rounded to
    // double as written; acc[4 col + 3] is scratch. (A segment of length 0 pads a column: it adds
    // +0, which changes no sum.)
    void (*areaRow3)(const uint8_t* line, int32_t W, const TAreaSegment* segs, int32_t perColumn, double ylen,
                     double* acc, int32_t w);
    // The three channel sums of each box of a row of blue, green, red bytes into sums[3 i + c];
    // `planes` is scratch of 3 x (width + 16) bytes.
    void (*boxSums3)(const uint8_t* src, int32_t width, const TBoxSpan* boxes, int32_t count, uint32_t* sums,
                     uint8_t* planes);
};

// The rows for `level`, or for the highest level below it that this build has.
const TRowKernels& RowKernels(TSimdLevel level);

}  // namespace velorin
