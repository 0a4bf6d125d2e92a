// Load and save of a large real photo through TImageIO (metadata kept), against the floor: the same
// file decoded and encoded with plain libjpeg-turbo calls in the same process; the preview's load
// of a large photo without thumbnail, whole and reduced; and the size limit's search against a
// single encode.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "imageio/ImageIO.h"
#include "imageio/jpeg/JpegSizeSearch.h"
#include "imaging/ImageProc.h"

using namespace velorin;

namespace {

const std::string kPhoto = std::string(VELORIN_FIXTURES) + "/photo-4288x2848-nikon-d90.jpg";
const std::string kOut = (std::filesystem::temp_directory_path() / "velorin-bench-save.jpg").string();

void BM_TImageIOLoadSave(benchmark::State& state)
{
    TImageIO io;
    for (auto _ : state) {
        io.LoadFile(kPhoto);
        io.IOParams().JpegQuality = 75;
        io.SaveFile(kOut);
        if (io.Aborted()) state.SkipWithError("save failed");
    }
}

void BM_LibjpegFloor(benchmark::State& state)
{
    std::ifstream in(kPhoto, std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), {});
    for (auto _ : state) {
        jpeg_decompress_struct d;
        jpeg_error_mgr de;
        d.err = jpeg_std_error(&de);
        jpeg_create_decompress(&d);
        jpeg_mem_src(&d, file.data(), file.size());
        jpeg_read_header(&d, TRUE);
        d.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&d);
        std::vector<unsigned char> pixels(static_cast<size_t>(d.output_width) * d.output_height * 3);
        while (d.output_scanline < d.output_height) {
            JSAMPROW row = pixels.data() + static_cast<size_t>(d.output_scanline) * d.output_width * 3;
            jpeg_read_scanlines(&d, &row, 1);
        }
        jpeg_finish_decompress(&d);
        jpeg_compress_struct c;
        jpeg_error_mgr ce;
        c.err = jpeg_std_error(&ce);
        jpeg_create_compress(&c);
        FILE* out = std::fopen(kOut.c_str(), "wb");
        jpeg_stdio_dest(&c, out);
        c.image_width = d.output_width;
        c.image_height = d.output_height;
        c.input_components = 3;
        c.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, 75, TRUE);
        jpeg_start_compress(&c, TRUE);
        while (c.next_scanline < c.image_height) {
            JSAMPROW row = pixels.data() + static_cast<size_t>(c.next_scanline) * c.image_width * 3;
            jpeg_write_scanlines(&c, &row, 1);
        }
        jpeg_finish_compress(&c);
        std::fclose(out);
        jpeg_destroy_compress(&c);
        jpeg_destroy_decompress(&d);
    }
}

// A 12000 x 9000 photo without EXIF thumbnail, made once from the Nikon photo: what the preview
// loads when such a file is selected.
const std::string& LargePhoto()
{
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "velorin-bench-12000x9000.jpg").string();
        if (!std::filesystem::exists(p)) {
            TImageIO io;
            io.LoadFile(kPhoto);
            TImageProc(io.Buffer()).Resample(12000, 9000, rfBicubic);
            io.IOParams().ClearMetadata();
            io.IOParams().JpegQuality = 90;
            io.SaveFile(p);
        }
        return p;
    }();
    return path;
}

// What selecting the file costs the window: the preview's load (thumbnail mode on; with `reduced`,
// decoded no larger than the 240 x 160 view shows it) and the shrinking of the picture to the view.
void BM_PreviewLoad(benchmark::State& state)
{
    const bool reduced = state.range(0) != 0;
    TImageIO io;
    io.IOParams().SetLoadThumbnail(true);
    if (reduced) io.JpegScaleKeeps = [](int32_t w, int32_t h) { return w >= 240 || h >= 160; };
    const std::string& photo = LargePhoto();
    for (auto _ : state) {
        io.LoadFile(photo);
        if (io.Aborted()) state.SkipWithError("load failed");
        const TImageBuffer& b = *io.Buffer();
        const double scale = std::min(240.0 / b.Width(), 160.0 / b.Height());
        TImageBuffer shown;
        TImageProc(io.Buffer()).ResampleTo(shown, static_cast<int32_t>(b.Width() * scale),
                                           static_cast<int32_t>(b.Height() * scale), rfFastLinear);
    }
    state.SetLabel(reduced ? "reduced to cover the view" : "whole picture");
}

// The Nikon photo resampled to `width` with its metadata (maker note, 9 kB thumbnail), encoded at
// quality 75 once, or within `percent` of that file's size by the size limit's search.
void BM_EncodeWithin(benchmark::State& state)
{
    const auto width = static_cast<int32_t>(state.range(0));
    const int64_t percent = state.range(1);
    TImageIO io;
    io.LoadFile(kPhoto);
    TImageProc(io.Buffer()).Resample(width, width * 2848 / 4288, rfBicubic);
    bool aborted = false;
    TProgressContext context;
    context.AbortFlag = &aborted;
    std::vector<uint8_t> bytes;
    io.IOParams().JpegQuality = 75;
    const int64_t plain = EncodeJpegWithin(bytes, *io.Buffer(), io.IOParams(), INT64_MAX, context).size;
    TJpegSizeResult result;
    for (auto _ : state) {
        io.IOParams().JpegQuality = 75;
        result = EncodeJpegWithin(bytes, *io.Buffer(), io.IOParams(), plain * percent / 100, context);
        if (aborted) state.SkipWithError("encode failed");
    }
    state.counters["encodes"] = result.encodes;
    state.counters["quality"] = result.quality;
    state.counters["kB"] = static_cast<double>(result.size) / 1000;
    state.SetLabel(percent >= 100 ? "single encode" : "search within " + std::to_string(percent) + " %");
}

}  // namespace

BENCHMARK(BM_EncodeWithin)->Args({640, 100})->Args({640, 60})->Args({1600, 100})->Args({1600, 60})->Args({1600, 30})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TImageIOLoadSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibjpegFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
