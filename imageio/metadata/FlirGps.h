#pragma once
// A thermal camera's own record of where a photo was taken: the GPS record of the FFF structure
// that its APP1 segments ("FLIR") carry across one or more segments, beside the raw thermal data.
#include "imageio/metadata/MarkerList.h"

namespace velorin {

// Empties every GPS record of the FFF structure: its data zeroed and its directory entry marked
// empty, as readers pass over; the thermal data and every other record stay byte for byte, each
// segment keeping its size. True when one was there.
bool RemoveFlirGpsRecord(TMarkerList& markers);

}  // namespace velorin
