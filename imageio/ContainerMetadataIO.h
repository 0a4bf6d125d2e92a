#pragma once
// HEIF, AVIF and WebP metadata to and from the parameters, in the same members a JPEG's segments
// fill, so that any writer writes them as it writes a JPEG's.
#include "imageio/IOParams.h"
#include "imageio/formats/ContainerMetadata.h"
#include "imageio/jpeg/JpegReader.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

// The blocks a read found into the parameters: the EXIF block parsed (with its thumbnail and maker
// note) and kept as the JPEG reader keeps its APP1 segment, the XMP packet, the ICC profile; the
// resolution from EXIF. `turnedByFile`: the picture came upright from the file's own boxes, which
// the EXIF orientation describes as well, so the metadata say it is upright (orientation 1). A
// picture without such boxes keeps its orientation, and with JpegAutoOrient is turned by it as a
// JPEG is.
void TakeContainerMetadata(const TContainerMetadata& metadata, bool turnedByFile, TImageBuffer& image,
                           TIOParams& params, const TJpegLimits& limits);

// The orientation a load of these blocks gives: 1 when the file turns its picture itself, else the
// EXIF block's, 0 without one.
int32_t ContainerOrientation(const TContainerMetadata& metadata, bool turnedByFile);

// The blocks a WebP or AVIF save writes: the EXIF block built from the parameters (no segment
// limits these containers), the XMP packet, the ICC profile. IPTC has no place there: it goes into
// the XMP packet as its IPTC core (AddIptcToXmp), a new packet where there is none, and IptcNotKept
// says when a broken packet cannot take it. The profile only where it describes the pixels written: a gray one for a gray picture
// (`grayPicture`), an RGB one otherwise; a CMYK photo's is left out, its pixels being sRGB by then.
// A JPEG's comment goes into `comment` for a format that keeps one (`keepsComment`); for the others
// CommentNotKept says it was there.
TContainerMetadata ContainerMetadataToWrite(TIOParams& params, bool grayPicture = false, bool keepsComment = false);

// What the EXIF thumbnail adds to the block such a save writes; 0 without one.
int64_t ContainerThumbnailBytes(TIOParams& params);

}  // namespace velorin
