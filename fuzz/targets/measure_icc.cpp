// MeasureJpegStream and ReadIccProfileSegments on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imageio/metadata/ExifBlock.h"
#include "imageio/jpeg/JpegReader.h"

using namespace velorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream in(std::vector<uint8_t>(data, data + size));
    const int32_t length = MeasureJpegStream(in);
    if (length < 0 || static_cast<size_t>(length) > size || in.Position() != 0) std::abort();
    TIOParams params;
    ReadIccProfileSegments(in, params);
    if (in.Position() != 0) std::abort();
    return 0;
}
