#pragma once
// IPTC records as XMP's IPTC core: the place IPTC takes in files that cannot hold IPTC itself
// (WebP, AVIF), written into their XMP packet.
#include <string>

#include "imageio/metadata/IptcInfoList.h"

namespace velorin {

// Adds the records' datasets of the IPTC core (title, caption, keywords, by-line, copyright,
// headline, credit, source, city, state, country, the dates with their times and the like) to the
// packet as their XMP properties (dc:, photoshop:, xmp:, Iptc4xmpCore:), each one the packet does
// not hold already, in a description of its own before the packet's </rdf:RDF>; an empty packet
// becomes a new one holding them. Texts not valid as UTF-8 are read as Latin-1. False when the
// packet has no </rdf:RDF> to put them before; true, changing nothing, when there is nothing to add.
bool AddIptcToXmp(const TIptcInfoList& iptc, std::string& packet);

}  // namespace velorin
