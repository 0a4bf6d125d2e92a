#pragma once
#include <cstdint>

namespace velorin {

struct TSize {
    int32_t w;
    int32_t h;
    bool operator==(const TSize&) const = default;
};

// Scales W x H down into TW x TH with the aspect ratio kept (integer arithmetic, truncating).
TSize FitIntoTarget(int32_t W, int32_t H, int32_t TW, int32_t TH);
// The centre cut: each side limited to the target's.
TSize CropToTarget(int32_t W, int32_t H, int32_t TW, int32_t TH);

}  // namespace velorin
