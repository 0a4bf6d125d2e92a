#pragma once
// The pixels of one output: the size the picture is resampled to, the centre cut of that and the
// canvas it is extended to. Integer arithmetic throughout, truncating as FitIntoTarget does.
#include <cstdint>

#include "batch/options/SizeRule.h"
#include "batch/photo/SizeRules.h"

namespace velorin {

struct TOutputGeometry {
    TSize scaled;  // resampled to this; the photo's own size when it is not resampled
    TSize cut;     // then its centre cut to this (the same as scaled: nothing cut)
    TSize canvas;  // then extended to this, centred, with the pad colour (the same as cut: nothing added)

    bool operator==(const TOutputGeometry&) const = default;
    // Nothing to do: the photo is copied, as one that fits the box is.
    bool KeepsPhoto(int32_t W, int32_t H) const { return scaled == TSize{W, H} && cut == scaled && canvas == cut; }
};

// W x H is the photo's size as it is seen (upright). Without `enlarge` nothing grows: a photo the
// rule would enlarge keeps its size (smFill then only cuts, smPad only extends). The box mode
// keeps FitIntoTarget's results exactly, a side of 0 included; the other modes give at least 1.
TOutputGeometry OutputGeometry(int32_t W, int32_t H, const TSizeRule& rule);

// The largest n with n * n <= v.
int64_t IntegerSquareRoot(int64_t v);

}  // namespace velorin
