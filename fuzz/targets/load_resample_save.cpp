// A whole road of one file: decode, resample with the filter the first byte picks, encode.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imageio/JpegReader.h"
#include "imageio/JpegWriter.h"
#include "imaging/ImageProc.h"

using namespace velorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MaxDecodePixels = 4000000;
    if (size < 2) return 0;
    TMemoryStream in(std::vector<uint8_t>(data + 2, data + size));
    TImageBuffer image;
    TIOParams params;
    bool aborted = false;
    TProgressContext context;
    context.AbortFlag = &aborted;
    ReadJpegStream(in, nullptr, image, params, context, {});
    if (aborted || image.IsEmpty()) return 0;
    const TResampleFilter filters[] = {rfFastLinear, rfBilinear, rfBicubic, rfLanczos3, rfNone, rfMitchell};
    TImageProc proc(&image);
    proc.WorkerCount = 1;
    const int w = 1 + data[1] % 64, h = 1 + (data[1] >> 2) % 48;
    if (data[0] & 0x80) proc.ImageResize(w, h, haCenter, vaCenter, 255);
    else proc.Resample(w, h, filters[data[0] % 6]);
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
