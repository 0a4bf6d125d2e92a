#pragma once
// The text encoding of an XMP packet. A packet may be written in UTF-8, UTF-16 or UTF-32 of either
// byte order; what reads or edits its markup reads UTF-8.
#include <string>

namespace velorin {

enum class TXmpEncoding { Utf8, Wide, Broken };

// Which encoding the packet starts in (its byte-order mark, or the zeros around its first "<").
// A wide packet is given in UTF-8 in `utf8`; Broken: wide, but not whole characters of it.
TXmpEncoding XmpAsUtf8(const std::string& packet, std::string& utf8);

}  // namespace velorin
