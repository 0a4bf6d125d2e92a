// Resample of a 6000 x 4000 photo-sized image to 640 x 427, per filter, worker count and the
// highest SIMD level the row kernels may use, in megapixels of source per second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "imaging/CpuInfo.h"
#include "imaging/ImageBuffer.h"
#include "imaging/ImageProc.h"

using namespace velorin;

namespace {

const TImageBuffer& Photo()
{
    static TImageBuffer* photo = [] {
        auto* b = new TImageBuffer(6000, 4000, pf24RGB);
        uint32_t s = 12345;
        for (int y = 0; y < b->Height(); ++y) {
            uint8_t* r = b->Row(y);
            for (int x = 0; x < b->Width() * 3; ++x) {
                s = s * 1664525u + 1013904223u;
                r[x] = static_cast<uint8_t>(((x / 3 + y) & 255) ^ (s >> 29));
            }
        }
        return b;
    }();
    return *photo;
}

void BM_Resample(benchmark::State& state)
{
    const auto filter = static_cast<TResampleFilter>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    LimitSimd(static_cast<TSimdLevel>(state.range(2)));
    TImageBuffer& src = const_cast<TImageBuffer&>(Photo());
    TImageProc proc(&src);
    proc.WorkerCount = workers;
    for (auto _ : state) {
        TImageBuffer out;
        proc.ResampleTo(out, 640, 427, filter);
        benchmark::DoNotOptimize(out.Row(0));
    }
    state.counters["source_MP/s"] = benchmark::Counter(24.0 * state.iterations(), benchmark::Counter::kIsRate);
    LimitSimd(TSimdLevel::Avx512);
}

constexpr int kTop = static_cast<int>(TSimdLevel::Avx512);

}  // namespace

BENCHMARK(BM_Resample)
    ->ArgNames({"filter", "workers", "simd"})
    ->Args({rfFastLinear, 1, kTop})
    ->Args({rfBilinear, 1, kTop})
    ->Args({rfBicubic, 1, kTop})
    ->Args({rfLanczos3, 1, kTop})
    ->Args({rfLanczos3, 2, kTop})
    // The narrower levels, as processors without AVX-512 (or without AVX2) run them.
    ->Args({rfFastLinear, 1, static_cast<int>(TSimdLevel::Avx2)})
    ->Args({rfBicubic, 1, static_cast<int>(TSimdLevel::Avx2)})
    ->Args({rfLanczos3, 1, static_cast<int>(TSimdLevel::Avx2)})
    ->Args({rfLanczos3, 1, static_cast<int>(TSimdLevel::Ssse3)})
    ->Args({rfLanczos3, 1, static_cast<int>(TSimdLevel::Baseline)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
