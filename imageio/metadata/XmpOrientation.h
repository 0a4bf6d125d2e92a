#pragma once
// The orientation property of an XMP packet, in the TIFF namespace (tiff:Orientation).
#include <string>

namespace velorin {

// Gives every Orientation property of the TIFF namespace in the packet the value `value`, by
// whatever prefix the packet binds to that namespace, written as an attribute
// (tiff:Orientation="6") or as a simple element (<tiff:Orientation>6</tiff:Orientation>); nothing
// else of the packet changes. Returns how many properties it set.
int SetXmpOrientation(std::string& packet, int value);

}  // namespace velorin
