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

// The area engine's shrinking walk over a row laid out for `lanes` target columns at once: group g
// holds the columns g lanes .. g lanes + lanes - 1, each with `perColumn` pieces (padded with pieces
// of length 0, which add +0 and change no sum; so are the columns past the target's width). Piece k
// of the group's column j is entry (g perColumn + k) lanes + j of `length` and of `offset` (3 x its
// source pixel). The first `wholeGroups` groups read no piece within three bytes of the row's end.
struct TAreaLanes {
    const double* length;
    const int32_t* offset;
    int32_t lanes;
    int32_t perColumn;
    int32_t groups;
    int32_t wholeGroups;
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
    // The area engine's shrinking walk over one source row of blue, green, red bytes: column j of
    // group g takes its pieces in order, acc[(3 g + c) lanes + j] += (length x ylen) x channel c of
    // the piece's pixel, each product and sum rounded to double as written. Any lane count is
    // taken: a layout for another count than areaLanes goes through the plain loop.
    void (*areaRow3)(const uint8_t* line, const TAreaLanes& lanes, double ylen, double* acc);
    int32_t areaLanes;
    // dst[i] = RoundHalfEvenClamped(sums[i] x scale, 255), and sums[i] = 0, for i < count.
    void (*areaBytes)(double* sums, int32_t count, double scale, uint8_t* dst);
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
