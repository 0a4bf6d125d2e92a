#pragma once
// Extended XMP: the part of a packet too long for one JPEG segment, which a JPEG carries in
// segments of its own and other files hold in the packet itself.
#include <string>

#include "imageio/metadata/MarkerList.h"

namespace velorin {

// Joins the extension the packet names (xmpNote:HasExtendedXMP) into it from the marker list:
// the extension's descriptions go before the packet's </rdf:RDF> and the packet no longer names
// an extension. Nothing changes, and the answer is false, when the packet names none, when its
// parts are not all there, or when the extension declares namespaces outside its descriptions
// (they would not reach the packet).
bool JoinExtendedXmp(const TMarkerList& markers, std::string& packet);

}  // namespace velorin
