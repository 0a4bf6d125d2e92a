#include "batch/photo/SizeRules.h"

namespace velorin {

namespace {
// The product is formed in 64 bits so large sides cannot overflow before the division.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) { return c == 0 ? 0 : static_cast<int32_t>(static_cast<int64_t>(a) * b / c); }
}  // namespace

TSize FitIntoTarget(int32_t W, int32_t H, int32_t TW, int32_t TH)
{
    TSize r;
    if (H < W) {
        r.w = TW;
        r.h = MulDiv(TW, H, W);
        if (TH < r.h) {
            r.h = TH;
            r.w = MulDiv(TH, W, H);
        }
    } else {
        r.h = TH;
        r.w = MulDiv(TH, W, H);
        if (r.w > TW) {
            r.w = TW;
            r.h = MulDiv(TW, H, W);
        }
    }
    return r;
}

TSize CropToTarget(int32_t W, int32_t H, int32_t TW, int32_t TH) { return {W <= TW ? W : TW, H <= TH ? H : TH}; }

}  // namespace velorin
