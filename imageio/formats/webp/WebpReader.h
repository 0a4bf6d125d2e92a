#pragma once
// WebP through libwebp, its chunks through the demuxer: the picture (an animation's first frame)
// as pf24RGB with its alpha as the picture's alpha channel (none where every pixel is opaque); the
// EXIF, XMP and ICC chunks handed back as the file holds them.
#include <cstdint>

#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imageio/formats/ContainerMetadata.h"
#include "imageio/formats/DecodeLimits.h"
#include "imageio/io/Stream.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

struct TWebpInfo {
    int32_t Width = 0;  // the canvas
    int32_t Height = 0;
    bool Alpha = false;
    int32_t Frames = 1;
    int64_t DecodeBytes = 0;  // the decoder's output and the picture given, with its alpha
    TContainerMetadata Metadata;
};

// The canvas and chunks alone; false when the file does not read as WebP. Nothing is decoded.
bool ReadWebpInfo(TStream& stream, TWebpInfo& info);

// Decodes the picture into `image`; an animation's further frames are counted in
// PicturesLeftOut. Bad, truncated or refused files set the abort flag.
void ReadWebpStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context,
                    const TDecodeLimits& limits, TWebpInfo& info);

}  // namespace velorin
