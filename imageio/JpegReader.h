#pragma once
// Decodes a JPEG stream into an image buffer and fills the I/O parameters.
#include <cstdint>

#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imageio/Stream.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

struct TJpegReadOptions {
    bool HeaderOnly = false;
    bool ReadMetadata = true;
    bool ReadIccProfile = true;
    int32_t MaxRows = -1;
    bool KeepNativeFormat = false;
    bool RawYCbCr = false;
    bool InvertCmyk = false;
};

// Files larger than this many pixels, or with more progressive scans than this, are refused with
// the abort flag: they would cost more memory and time than any photograph needs.
extern int64_t MaxDecodePixels;  // 400 megapixels
extern int MaxProgressiveScans;  // 1000

// Returns the number of rows decoded; failures set *context.AbortFlag.
int32_t ReadJpegStream(TStream& input, TStream* tablesStream, TImageBuffer& image, TIOParams& params,
                       TProgressContext& context, const TJpegReadOptions& options);

// First position of FF D8 FF within 150 bytes of the current position, or -1.
int64_t FindJpegStart(TStream& stream);
void ReadIccProfileSegments(TStream& stream, TIOParams& params);

}  // namespace velorin
