#pragma once

namespace velorin {

// Processor cores as the system reports them, read once per process; 1 when unknown.
int ProcessorCoreCount();

// Vector instruction sets the resamplers may use beyond the x86-64 baseline (SSE2).
enum class TSimdLevel { Baseline, Ssse3, Avx2 };

// What the processor offers, capped by LimitSimd; every level gives the same bytes.
TSimdLevel SimdLevel();

// Caps SimdLevel, so that tests and benchmarks can reach the narrower paths on any machine.
void LimitSimd(TSimdLevel highest);

}  // namespace velorin
