#pragma once
// The XMP packet that a Photoshop APP13 block may hold as an image resource of its own (0x0424),
// beside the IPTC one: readers take a position from it as from the XMP segment.
#include "imageio/metadata/MarkerList.h"

namespace velorin {

// Takes every position out of the XMP resources of the list's Photoshop segments (RemoveXmpLocation),
// each resource written again with its new size, everything else of the block byte for byte. A
// segment whose resources cannot be followed is removed when it holds a position anywhere: the
// location must not stay for want of reading it. True when a segment changed or went.
bool RemovePhotoshopXmpLocation(TMarkerList& markers);

}  // namespace velorin
