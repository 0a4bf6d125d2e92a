#pragma once
// Each instruction set's row kernels, as RowKernels combines them into its tables. A vector file
// is compiled for its own instruction set and is only called on a processor that has it, so it
// defines nothing that another file might share: no inline function of a common header.
#include <cstdint>

#include "imaging/simd/RowKernels.h"

namespace velorin::simd {

void SplitPlanes16Scalar(const uint8_t* src, int32_t width, int16_t* b, int16_t* g, int16_t* r);
void DenseRowScalar(const TDenseRow& dense, const int16_t* b, const int16_t* g, const int16_t* r, uint8_t* dst);
void AddRowPairScalar(const uint8_t* p1, const uint8_t* p2, int32_t w1, int32_t w2, int32_t* acc, int32_t count);
void AreaRow3Scalar(const uint8_t* line, const TAreaLanes& lanes, double ylen, double* acc);
void AreaBytesScalar(double* sums, int32_t count, double scale, uint8_t* dst);
// The groups from `first` on of such a row, one lane after the other, for any lane count.
void AreaGroupsScalar(const uint8_t* line, const TAreaLanes& lanes, int32_t first, double ylen, double* acc);
void BoxSums3Scalar(const uint8_t* src, int32_t width, const TBoxSpan* boxes, int32_t count, uint32_t* sums,
                    uint8_t* planes);
void SharpenRowScalar(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int32_t width, int32_t amount,
                      uint8_t* dst);
// The bytes from..to - 1 of such a row, for the edges and tails of the vector kernels.
void SharpenBytesScalar(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int32_t width, int32_t amount,
                        int32_t from, int32_t to, uint8_t* dst);

#if defined(VELORIN_SIMD_X86)
// Sse2Rows.cpp: the x86-64 baseline.
void DenseRowSse2(const TDenseRow& dense, const int16_t* b, const int16_t* g, const int16_t* r, uint8_t* dst);
void AddRowPairSse2(const uint8_t* p1, const uint8_t* p2, int32_t w1, int32_t w2, int32_t* acc, int32_t count);
void SharpenRowSse2(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int32_t width, int32_t amount,
                    uint8_t* dst);
// Ssse3Rows.cpp, compiled with -mssse3.
void SplitPlanes16Ssse3(const uint8_t* src, int32_t width, int16_t* b, int16_t* g, int16_t* r);
void BoxSums3Ssse3(const uint8_t* src, int32_t width, const TBoxSpan* boxes, int32_t count, uint32_t* sums,
                   uint8_t* planes);
// Avx2Rows.cpp, compiled with -mavx2.
void DenseRowAvx2(const TDenseRow& dense, const int16_t* b, const int16_t* g, const int16_t* r, uint8_t* dst);
void AddRowPairAvx2(const uint8_t* p1, const uint8_t* p2, int32_t w1, int32_t w2, int32_t* acc, int32_t count);
void AreaRow3Avx2(const uint8_t* line, const TAreaLanes& lanes, double ylen, double* acc);
void AreaBytesAvx2(double* sums, int32_t count, double scale, uint8_t* dst);
void VerticalRowAvx2(const uint8_t* const* rows, const int32_t* weights, int32_t taps, float inverse, int32_t count,
                     uint8_t* dst);
void PairRowAvx2(const TByteGroupRow& row, const uint8_t* src, int32_t width, uint8_t* planes, uint8_t* dst);
// Avx512Rows.cpp, compiled with -mavx512bw -mavx512vl -mavx512vbmi -mavx512vnni.
void QuadRowAvx512(const TByteGroupRow& row, const uint8_t* src, int32_t width, uint8_t* planes, uint8_t* dst);
void AreaRow3Avx512(const uint8_t* line, const TAreaLanes& lanes, double ylen, double* acc);
void AreaBytesAvx512(double* sums, int32_t count, double scale, uint8_t* dst);
void SharpenRowAvx2(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int32_t width, int32_t amount,
                    uint8_t* dst);
#endif

}  // namespace velorin::simd
