#pragma once
// Decodes a JPEG stream into an image buffer and fills the I/O parameters.
#include <atomic>
#include <cstdint>
#include <functional>

#include "imageio/IOParams.h"
#include "imageio/jpeg/JpegCost.h"
#include "imageio/ProgressContext.h"
#include "imageio/io/Stream.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

// Takes a picture's rows as they are decoded instead of the image buffer: `rowAt(y)` decodes up to
// row y (blue, green, red) and gives it; rows must be asked for in increasing order. Returns false,
// having asked for no row, to have the picture decoded into the buffer as usual.
using TJpegRowConsumer =
    std::function<bool(int32_t width, int32_t height, const std::function<const uint8_t*(int32_t y)>& rowAt)>;

// What one file may cost to read. A file over a limit is refused with the abort flag; the defaults
// are far above any photograph's needs. Whatever the limits, a file with fewer bits of data than
// its frame has blocks is refused too: most of its picture cannot be there.
struct TJpegLimits {
    int64_t MaxDecodePixels = 400000000;
    int MaxProgressiveScans = 1000;
    // All scans together may pass over the picture's blocks this many times; a usual progressive
    // file passes over them five to ten times.
    int MaxScansPerBlock = 128;
    // Bytes for the coefficients of a multi-scan file plus the decoded picture; 0 for no limit.
    int64_t MaxDecodeMemory = 0;
    // The APPn and COM segments kept, the file's first ones up to this count and total payload;
    // the rest are read over. A photograph carries tens of them.
    int MaxSegments = 1024;
    int64_t MaxSegmentBytes = 24 << 20;
};

struct TJpegReadOptions {
    bool HeaderOnly = false;
    bool ReadMetadata = true;
    bool ReadIccProfile = true;
    int32_t MaxRows = -1;
    bool KeepNativeFormat = false;
    bool RawYCbCr = false;
    bool InvertCmyk = false;
    // A CMYK picture with an embedded CMYK profile goes to blue-green-red through that profile
    // (to sRGB, see TSrgbTransform) instead of through the built-in one.
    bool CmykThroughProfile = false;
    // Offered 24-bit pictures decoded whole and unrotated; the image buffer is then left as it was.
    TJpegRowConsumer RowConsumer;
    // They bound the EXIF thumbnail's decode as well.
    TJpegLimits Limits;
    // Decodes smaller with libjpeg's DCT scaling: at the smallest of 1/8, 1/4 and 1/2 of the
    // stored size for which ScaleKeeps(width, height) holds, else whole. ImageWidth and ImageHeight
    // still give the stored size; the buffer or the row consumer gets the reduced picture, its
    // chroma upsampled without smoothing.
    std::function<bool(int32_t width, int32_t height)> ScaleKeeps;
    // When it becomes true the read stops with the abort flag, between two rows or two scans.
    const std::atomic<bool>* Cancel = nullptr;
    // Filled with the file's cost once its header is read.
    TJpegCost* Cost = nullptr;
};

// Returns the number of rows decoded; failures set *context.AbortFlag.
int32_t ReadJpegStream(TStream& input, TStream* tablesStream, TImageBuffer& image, TIOParams& params,
                       TProgressContext& context, const TJpegReadOptions& options);

// First position of FF D8 FF within 150 bytes of the current position, or -1.
int64_t FindJpegStart(TStream& stream);
void ReadIccProfileSegments(TStream& stream, TIOParams& params);

}  // namespace velorin
