// The WebP reader on arbitrary bytes, its metadata taken into the parameters as a load takes them;
// the first byte's bit 0 asks for the EXIF turn.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imageio/ContainerMetadataIO.h"
#include "imageio/formats/webp/WebpReader.h"

using namespace velorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    TMemoryStream in(std::vector<uint8_t>(data + 1, data + size));
    TImageBuffer image;
    TIOParams params;
    params.SetAutoOrient(data[0] & 1);
    bool aborted = false;
    TProgressContext context;
    context.AbortFlag = &aborted;
    TDecodeLimits limits;
    limits.MaxPixels = 4000000;
    limits.MaxMemory = 256 << 20;
    TWebpInfo info;
    ReadWebpStream(in, image, params, context, limits, info);
    if (!aborted) TakeContainerMetadata(info.Metadata, false, image, params, TJpegLimits{});
    return 0;
}
