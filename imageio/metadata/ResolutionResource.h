#pragma once
// The resolution resource (0x03ED) of the Photoshop APP13 segment.
#include <cstdint>

namespace velorin {

class TMarkerList;

// Writes the resolution into the resource where the list's APP13 segment has one; nothing else.
void UpdateResolutionResource(TMarkerList& list, int32_t horizontalDpi, int32_t verticalDpi);

}  // namespace velorin
