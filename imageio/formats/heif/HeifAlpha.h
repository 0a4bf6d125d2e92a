#pragma once
// The alpha of a turned or cropped picture, which Debian's libheif takes for an auxiliary picture of
// another size and leaves out: found among the auxiliary pictures and decoded as it is stored.
#include <libheif/heif.h>

#include "imaging/ImageBuffer.h"

namespace velorin {

// The handle of the primary picture's alpha that libheif did not take as its alpha channel, or null.
// The caller releases it (heif_image_handle_release).
heif_image_handle* SeparateAlpha(const heif_image_handle* primary);

// Decodes `alpha` untransformed into the alpha channel of `image`, which holds the primary picture
// decoded untransformed; false when it cannot be decoded or is not of the picture's size.
bool ReadSeparateAlpha(const heif_image_handle* alpha, TImageBuffer& image);

}  // namespace velorin
