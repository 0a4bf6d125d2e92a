#pragma once
#include "imaging/ImageBuffer.h"

namespace velorin {

// rfNone: whole pixels copied from Trunc(i * (W / w)), any pixel format.
void NearestResample(TImageBuffer& source, TImageBuffer& target);

}  // namespace velorin
