#pragma once
// The resamplers' threads: a target's rows split into bands, each band made on a thread of its own.
#include <cstdint>
#include <functional>

#include "imaging/ImageBuffer.h"

namespace velorin {

// Makes target rows [from, to); `first` is true for the band at the top, the one that reports progress.
using TRowBand = std::function<void(int32_t from, int32_t to, bool first)>;

// Runs `band` over the target's rows in up to `workers` bands of equal height (the last takes the
// rest), on threads started here and joined before returning. A single band runs on the calling
// thread: one worker asked for, or a buffer that keeps its rows in a file store, whose rows can
// only be reached one at a time.
void RunRowBands(const TImageBuffer& source, const TImageBuffer& target, int workers, const TRowBand& band);

}  // namespace velorin
