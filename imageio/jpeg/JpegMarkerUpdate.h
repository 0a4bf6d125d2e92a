#pragma once
// The marker list brought up to date with the parameters before a JPEG save.
#include "imageio/IOParams.h"

namespace velorin {

// In this order: the resolution resource of the first APP13 takes the parameters' resolution; the
// IPTC records replace the first APP13 when they were changed (or hold records and the list is
// empty); the EXIF block is rebuilt when there is EXIF data (ExifSaveOutcome says how); the
// multi-picture index (APP2 "MPF") is dropped; the XMP segment is rebuilt from the packet, or
// dropped when it is empty. Without `exifThumbnail` the EXIF block is built without its thumbnail.
void UpdateJpegMarkers(TIOParams& params, bool exifThumbnail = true);

// The last two steps alone: the EXIF block rebuilt in place of the first (when there is EXIF data),
// and the XMP segment rebuilt from the packet or dropped.
void UpdateExifSegment(TIOParams& params, bool exifThumbnail = true);
void UpdateXmpSegment(TIOParams& params);

// Drops the multi-picture index (APP2 "MPF"): it points at pictures stored after the main one's end
// of image, which no writer here carries along.
void RemoveMultiPictureIndex(TMarkerList& markers);

}  // namespace velorin
