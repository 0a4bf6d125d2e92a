#pragma once
#include "imaging/ImageBuffer.h"

namespace velorin {

// rfProjectBW / rfProjectWB: a pf24RGB source projected into a pf1g target.
void ProjectionResample(TImageBuffer& source, TImageBuffer& target, bool blackOnWhite);

}  // namespace velorin
