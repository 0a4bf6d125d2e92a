#pragma once
// The file's own turn, mirror and crop, laid on a picture libheif decoded without them: libheif
// mirrors no picture deeper than 8 bits and leaves a picture's alpha as it is stored, so such
// files are decoded untransformed and turned here.
#include <cstdint>
#include <vector>

#include "imageio/formats/heif/HeifBoxes.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

// The clean aperture within a picture of `width` x `height`, rounded as libheif rounds it and
// limited to the picture; false when the box is malformed or leaves nothing.
bool CleanAperture(const THeifTransform& crop, int32_t width, int32_t height, int32_t& left, int32_t& top,
                   int32_t& cropWidth, int32_t& cropHeight);

// Applies the transforms in order to the picture and its alpha channel; false when one cannot be
// applied (a malformed crop, no memory), the picture is then not to be used.
bool ApplyHeifTransforms(TImageBuffer& image, const std::vector<THeifTransform>& transforms);

}  // namespace velorin
