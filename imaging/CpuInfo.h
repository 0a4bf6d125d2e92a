#pragma once

namespace velorin {

// Processor cores as the system reports them, read once per process; 1 when unknown.
int ProcessorCoreCount();

// Instruction sets the resamplers' row kernels may use: Scalar is the plain C++ rows alone,
// Baseline the vector set every processor of the architecture has (SSE2 on x86-64), Avx512 the
// 512-bit set with its byte instructions, narrower registers, byte permutes and byte dot products
// (BW, VL, VBMI, VNNI).
enum class TSimdLevel { Scalar, Baseline, Ssse3, Avx2, Avx512 };

// What the processor offers, capped by LimitSimd; every level gives the same bytes.
TSimdLevel SimdLevel();

// Caps SimdLevel, so that tests and benchmarks can reach the narrower paths, down to the plain
// C++ rows, on any machine.
void LimitSimd(TSimdLevel highest);

}  // namespace velorin
