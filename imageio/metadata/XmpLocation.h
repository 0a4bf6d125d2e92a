#pragma once
// The GPS properties of the EXIF schema in XMP (exif:GPSLatitude and its kin), taken out of a packet.
#include <string>

#include "imageio/metadata/MarkerList.h"

namespace velorin {

// The EXIF schema's namespace in XMP.
extern const char kXmpExifNamespace[];

// Removes every property that holds a position from the packet, in whatever schema: the GPS
// properties (the EXIF schema's, a drone maker's), latitudes, longitudes, altitudes, elevations
// and coordinates under any name (Darwin Core's, IPTC Extension's location structures'), as an
// attribute of a description or as an element with whatever it holds; and the coordinates of a
// geo URI in any value. Place names (a city, a country) stay. A packet whose markup around such a
// property cannot be followed is emptied: the location must not stay for want of reading it. True
// when the packet changed.
bool RemoveXmpLocation(std::string& packet);
// Whether RemoveXmpLocation would change the packet.
bool XmpHoldsLocation(const std::string& packet);

// Removes the extended XMP segments (the parts of a packet too long for one segment) of every
// packet whose parts hold a position. True when a segment was removed.
bool RemoveExtendedXmpWithLocation(TMarkerList& markers);

}  // namespace velorin
