#include "imageio/jpeg/JpegThumbnailCodec.h"

#include <algorithm>

#include "imageio/jpeg/JpegWriter.h"

namespace velorin {

bool TJpegThumbnailCodec::Decode(const uint8_t* jpeg, size_t size, TImageBuffer& thumbnail) const
{
    TMemoryStream stream(std::vector<uint8_t>(jpeg, jpeg + size));
    TIOParams params;
    bool aborted = false;
    TProgressContext context;
    context.AbortFlag = &aborted;
    TJpegReadOptions options;
    options.ReadMetadata = false;
    options.Limits = limits_;
    options.Limits.MaxDecodePixels = std::min(limits_.MaxDecodePixels, kMaxPixels);
    ReadJpegStream(stream, nullptr, thumbnail, params, context, options);
    return !aborted && !thumbnail.IsEmpty();
}

bool TJpegThumbnailCodec::Encode(TImageBuffer& thumbnail, std::vector<uint8_t>& jpeg) const
{
    TIOParams fresh;
    fresh.JpegQuality = 80;
    fresh.JpegColorSpace = jcYCbCr;
    TMemoryStream stream;
    bool aborted = false;
    TProgressContext context;
    context.AbortFlag = &aborted;
    WriteJpegStream(stream, thumbnail, fresh, context);
    if (aborted) return false;
    jpeg = stream.Bytes();
    return true;
}

}  // namespace velorin
