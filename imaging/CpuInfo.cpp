#include "imaging/CpuInfo.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace velorin {

namespace {

std::atomic<TSimdLevel> simdLimit{TSimdLevel::Avx512};

TSimdLevel DetectedSimd()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vnni"))
        return TSimdLevel::Avx512;
    if (__builtin_cpu_supports("avx2")) return TSimdLevel::Avx2;
    if (__builtin_cpu_supports("ssse3")) return TSimdLevel::Ssse3;
    return TSimdLevel::Baseline;
#else
    return TSimdLevel::Scalar;
#endif
}

}  // namespace

int ProcessorCoreCount()
{
    static const int cores = [] {
        unsigned n = std::thread::hardware_concurrency();
        return n == 0 ? 1 : static_cast<int>(n);
    }();
    return cores;
}

TSimdLevel SimdLevel()
{
    static const TSimdLevel detected = DetectedSimd();
    return std::min(detected, simdLimit.load(std::memory_order_relaxed));
}

void LimitSimd(TSimdLevel highest) { simdLimit.store(highest, std::memory_order_relaxed); }

}  // namespace velorin
