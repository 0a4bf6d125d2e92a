// The JPEG reader with metadata on arbitrary bytes; the first byte picks thumbnail or native mode
// and a reduced decode: always 1/8 (bit 2), or the smallest at least 64 wide (bit 3).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imageio/jpeg/JpegReader.h"

using namespace velorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    TMemoryStream in(std::vector<uint8_t>(data + 1, data + size));
    TImageBuffer image;
    TIOParams params;
    params.JpegLoadExifThumbnail = data[0] & 1;
    bool aborted = false;
    TProgressContext context;
    context.AbortFlag = &aborted;
    TJpegReadOptions options;
    options.KeepNativeFormat = data[0] & 2;
    options.Limits.MaxDecodePixels = 4000000;  // within the fuzzer's memory limit
    if (data[0] & 4) options.ScaleKeeps = [](int32_t, int32_t) { return true; };
    else if (data[0] & 8) options.ScaleKeeps = [](int32_t w, int32_t) { return w >= 64; };
    ReadJpegStream(in, nullptr, image, params, context, options);
    return 0;
}
