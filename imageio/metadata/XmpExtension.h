#pragma once
// Extended XMP: the part of a packet too long for one JPEG segment, which a JPEG carries in
// segments of its own and other files hold in the packet itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imageio/metadata/MarkerList.h"

namespace velorin {

// A JPEG segment holding part of an extension: the identifier of the packet it extends, the
// extension's full length, the part's offset in it, and the segment's index in the marker list.
struct TXmpExtensionPart {
    std::string guid;
    uint32_t full;
    uint32_t offset;
    int32_t index;
};
// The bytes of such a segment before its part of the text: signature, identifier, length, offset.
constexpr size_t kXmpExtensionHeader = 35 + 32 + 4 + 4;

// Every such segment among the markers, in the list's order.
std::vector<TXmpExtensionPart> XmpExtensionParts(const TMarkerList& markers);

// Joins the extension the packet names (xmpNote:HasExtendedXMP) into it from the marker list:
// the extension's descriptions go before the packet's </rdf:RDF> and the packet no longer names
// an extension. Nothing changes, and the answer is false, when the packet names none, when its
// parts are not all there, or when the extension declares namespaces outside its descriptions
// (they would not reach the packet).
bool JoinExtendedXmp(const TMarkerList& markers, std::string& packet);

}  // namespace velorin
