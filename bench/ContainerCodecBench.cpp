// The HEIF reader on a phone's 12 MP HEIC, and the WebP and AVIF writers on a 12 MP photo resampled
// to 2048 px (the size a web page takes), each on one thread; the JPEG writer on the same picture
// for comparison.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imageio/ImageIO.h"
#include "imageio/formats/avif/AvifWriter.h"
#include "imageio/formats/webp/WebpWriter.h"
#include "imageio/jpeg/JpegSizeSearch.h"
#include "imaging/ImageProc.h"

using namespace velorin;

namespace {

const std::string kHeic = (std::filesystem::path(VELORIN_FIXTURES).parent_path() / "heic" / "iphone8-IMG_1034.heic").string();
const std::string kPhoto = std::string(VELORIN_FIXTURES) + "/photo-4288x2848-nikon-d90.jpg";

// A phone's photo as a web page's JPEG: decoded, resampled to 2048 px, encoded at quality 80.
void BM_HeicToJpeg2048(benchmark::State& state)
{
    TImageIO io;
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        io.LoadFile(kHeic);
        TImageProc(io.Buffer()).Resample(2048, 1536, rfBicubic);
        io.IOParams().JpegQuality = 80;
        TProgressContext context;
        EncodeJpegWithin(bytes, *io.Buffer(), io.IOParams(), int64_t{1} << 40, context);
        if (io.Aborted() || context.Aborted()) state.SkipWithError("failed");
    }
}

void BM_HeicLoad(benchmark::State& state)
{
    TImageIO io;
    for (auto _ : state) {
        io.LoadFile(kHeic);
        if (io.Aborted()) state.SkipWithError("load failed");
    }
}

// The photo at 2048 px on its longer side.
TImageBuffer& WebPicture()
{
    static TImageIO io;
    static const bool loaded = [] {
        io.LoadFile(kPhoto);
        TImageProc(io.Buffer()).Resample(2048, 1360, rfBicubic);
        return !io.Aborted();
    }();
    (void)loaded;
    return *io.Buffer();
}

void BM_AvifSave2048(benchmark::State& state)
{
    std::vector<uint8_t> bytes;
    for (auto _ : state)
        if (!EncodeAvif(WebPicture(), 60, static_cast<int32_t>(state.range(0)), {}, bytes)) state.SkipWithError("encode failed");
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_WebpSave2048(benchmark::State& state)
{
    std::vector<uint8_t> bytes;
    for (auto _ : state)
        if (!EncodeWebp(WebPicture(), 80, {}, bytes)) state.SkipWithError("encode failed");
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_JpegSave2048(benchmark::State& state)
{
    std::vector<uint8_t> bytes;
    TIOParams params;
    params.JpegQuality = 80;
    for (auto _ : state) {
        TProgressContext context;
        EncodeJpegWithin(bytes, WebPicture(), params, int64_t{1} << 40, context);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

}  // namespace

BENCHMARK(BM_HeicLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeicToJpeg2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AvifSave2048)->Arg(6)->Arg(7)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WebpSave2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegSave2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
