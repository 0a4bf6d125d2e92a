#pragma once
// A photo's EXIF orientation: where it is read from, the picture turned by it, and the metadata of
// a picture made upright.
#include <cstdint>
#include <vector>

#include "imageio/IOParams.h"
#include "imageio/metadata/MarkerList.h"
#include "imageio/metadata/tiff/IfdReader.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

// Turns or mirrors the buffer so the picture stands upright for an EXIF orientation value.
void ApplyExifOrientation(TImageBuffer& buffer, int orientation);

// The value of IFD0's orientation tag; 1 when it has none.
int32_t ReadOrientation(const TIfdReader& reader, const std::vector<TIfdEntry>& ifd0);

// The orientation a JPEG load reads from these segments: that of the first EXIF block, 0 when
// there is none or its IFD0 does not read.
int32_t MarkersOrientation(const TMarkerList& markers);

// The metadata of a picture just turned upright from `orientation`: the orientation becomes 1 in
// EXIF and in XMP's tiff:Orientation where that is present, and a turn that swaps the sides swaps
// EXIF's pixel dimensions too where both are present.
void MarkUpright(TIOParams& params, int orientation);

}  // namespace velorin
