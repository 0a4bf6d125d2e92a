#pragma once
// The GPS properties of the EXIF schema in XMP (exif:GPSLatitude and its kin), taken out of a packet.
#include <string>

#include "imageio/metadata/MarkerList.h"

namespace velorin {

// The EXIF schema's namespace in XMP.
extern const char kXmpExifNamespace[];

// Removes every GPS property of the EXIF schema from the packet, as an attribute of a description
// or as an element with whatever it holds, under each prefix the packet binds to the schema. A
// packet whose markup around such a property cannot be followed is emptied: the location must not
// stay for want of reading it. True when the packet changed.
bool RemoveXmpLocation(std::string& packet);

// Removes the extended XMP segments (the parts of a packet too long for one segment) of every
// packet whose parts mention GPS. True when a segment was removed.
bool RemoveExtendedXmpWithLocation(TMarkerList& markers);

}  // namespace velorin
