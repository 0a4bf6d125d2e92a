#pragma once
// HEIC, HEIF and AVIF through libheif: the primary picture (tiled grids included), turned,
// mirrored and cropped by the file's own boxes, as 8-bit pf24RGB with its alpha as the picture's
// alpha channel (none where every pixel is opaque). Its metadata blocks are handed back as the
// container holds them.
#include <cstdint>

#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imageio/formats/ContainerMetadata.h"
#include "imageio/formats/DecodeLimits.h"
#include "imageio/formats/heif/HeifPixels.h"
#include "imageio/io/Stream.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

// What the file's boxes tell before the picture is decoded.
struct THeifInfo {
    int32_t Width = 0;  // as a load gives the picture: after the file's own turn and crop
    int32_t Height = 0;
    int32_t Bits = 8;
    bool Alpha = false;
    bool TurnedByFile = false;  // the primary item carries a turn or a mirror (irot, imir)
    THdrTransfer Hdr = THdrTransfer::None;
    int64_t DecodeBytes = 0;  // libheif's planes and the picture given, at the most
    int32_t LeftOut = 0;      // depth maps, auxiliary pictures and further pictures not read
    TContainerMetadata Metadata;  // the ICC profile, else one made from the nclx box
};

// The header and metadata alone; false when the file does not read as HEIF or breaks its own
// structure. Nothing is decoded.
bool ReadHeifInfo(TStream& stream, THeifInfo& info);

// Decodes the primary picture into `image`, or with `thumbnail` the file's own thumbnail of it where
// it has one; sets the primary picture's size, the HDR flag and the count of pictures left out in
// the parameters. Bad, truncated or refused files set the abort flag.
void ReadHeifStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context,
                    const TDecodeLimits& limits, THeifInfo& info, bool thumbnail = false);

}  // namespace velorin
