#pragma once
// An ICC profile for a picture that states its colours as coding points (a HEIF nclx box): the
// primaries and the transfer of ITU-T H.273.
#include <cstdint>
#include <vector>

namespace velorin {

// A matrix-and-curves RGB profile for the primaries and transfer; empty for sRGB (primaries 1 or
// unspecified with the sRGB or an unspecified transfer), which needs none, and for primaries it
// does not know. A PQ or HLG transfer gives the sRGB curve: such a picture is mapped to an ordinary
// one while it is decoded. Display P3 (primaries 12) is described as "Display P3".
std::vector<uint8_t> IccFromNclx(uint16_t primaries, uint16_t transfer);

}  // namespace velorin
