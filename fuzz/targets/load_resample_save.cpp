// A whole road of one file: decode, resample with the filter the first byte picks, encode. With bit
// 0x40 of the first byte the file is also resampled while it is decoded, as the batch run does, and
// that picture must be the whole-picture road's to the byte.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imageio/jpeg/JpegReader.h"
#include "imageio/jpeg/JpegWriter.h"
#include "imaging/ForwardResample.h"
#include "imaging/ImageProc.h"

using namespace velorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    TJpegLimits limits;
    limits.MaxDecodePixels = 4000000;  // within the fuzzer's memory limit
    TMemoryStream in(std::vector<uint8_t>(data + 2, data + size));
    TImageBuffer image;
    TIOParams params;
    bool aborted = false;
    TProgressContext context;
    context.AbortFlag = &aborted;
    TJpegReadOptions whole;
    whole.Limits = limits;
    ReadJpegStream(in, nullptr, image, params, context, whole);
    if (aborted || image.IsEmpty()) return 0;
    const TResampleFilter filters[] = {rfFastLinear, rfBilinear, rfBicubic, rfLanczos3, rfNone, rfMitchell};
    TImageProc proc(&image);
    proc.WorkerCount = 1;
    const int w = 1 + data[1] % 64, h = 1 + (data[1] >> 2) % 48;
    const TResampleFilter filter = filters[data[0] % 6];
    const int32_t W = image.Width(), H = image.Height();
    if (data[0] & 0x80) proc.ImageResize(w, h, haCenter, vaCenter, 255);
    else proc.Resample(w, h, filter);
    if ((data[0] & 0xC0) == 0x40 && image.PixelFormat() == pf24RGB) {
        TImageBuffer streamed(w, h, pf24RGB), untouched;
        bool took = false, streamAborted = false;
        TJpegReadOptions options;
        options.Limits = limits;
        options.RowConsumer = [&](int32_t sw, int32_t sh, const TRowSource& rowAt) {
            took = sw == W && sh == H && ResampleForward(sw, sh, rowAt, streamed, filter);
            return took;
        };
        TMemoryStream again(std::vector<uint8_t>(data + 2, data + size));
        TIOParams streamParams;
        TProgressContext streamContext;
        streamContext.AbortFlag = &streamAborted;
        ReadJpegStream(again, nullptr, untouched, streamParams, streamContext, options);
        if (took && streamAborted) __builtin_trap();  // the whole decode of the same bytes succeeded
        if (took)
            for (int32_t y = 0; y < h; ++y)
                if (std::memcmp(streamed.Row(y), image.Row(y), static_cast<size_t>(w) * 3) != 0) __builtin_trap();
    }
    TMemoryStream out;
    bool writeAborted = false;
    context.AbortFlag = &writeAborted;
    params.JpegQuality = 10 + data[1] % 90;
    try {
        WriteJpegStream(out, image, params, context);
    } catch (const std::exception&) {
        // a kept segment the encoder refuses: the save reports it, the fuzzer goes on
    }
    return 0;
}
