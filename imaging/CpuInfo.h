#pragma once

namespace velorin {

// Processor cores as the system reports them, read once per process; 1 when unknown.
int ProcessorCoreCount();

// Instruction sets the resamplers' row kernels may use: Scalar is the plain C++ rows alone,
// Baseline the vector set every processor of the architecture has (SSE2 on x86-64).
enum class TSimdLevel { Scalar, Baseline, Ssse3, Avx2 };

// What the processor offers, capped by LimitSimd; every level gives the same bytes.
TSimdLevel SimdLevel();

// Caps SimdLevel, so that tests and benchmarks can reach the narrower paths, down to the plain
// C++ rows, on any machine.
void LimitSimd(TSimdLevel highest);

}  // namespace velorin
