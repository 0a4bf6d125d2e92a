#include "imaging/ProjectionResampler.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/ExactMath.h"

namespace velorin {

void ProjectionResample(TImageBuffer& source, TImageBuffer& target, bool blackOnWhite)
{
    if (source.IsEmpty()) return;
    const int32_t w = target.Width(), h = target.Height();
    if (!target.Allocate(w, h, pf1g)) return;
    const int32_t W = source.Width(), H = source.Height();
    auto span = [](int32_t i, int32_t from, int32_t to, int32_t& a, int32_t& b) {
        a = i == 0 ? 0 : std::min(TruncToInt32((i - 1) * static_cast<double>(from) / to), from - 1);
        b = i == 0 ? 0 : std::min(TruncToInt32(i * static_cast<double>(from) / to), from - 1);
    };
    std::vector<uint8_t> hit(static_cast<size_t>(w));
    for (int32_t j = 0; j < h; ++j) {
        int32_t y0, y1;
        span(j, H, h, y0, y1);
        std::fill(hit.begin(), hit.end(), 0);
        for (int32_t y = y0; y <= y1; ++y) {
            const uint8_t* s = source.Row(y);
            for (int32_t i = 0; i < w; ++i) {
                if (hit[i]) continue;
                int32_t x0, x1;
                span(i, W, w, x0, x1);
                for (int32_t x = x0; x <= x1 && !hit[i]; ++x) {
                    const uint8_t* p = s + 3 * x;
                    hit[i] = blackOnWhite ? (p[0] < 128 && p[1] < 128 && p[2] < 128)
                                          : (p[0] > 128 && p[1] > 128 && p[2] > 128);
                }
            }
        }
        uint8_t* d = target.Row(j);
        std::memset(d, blackOnWhite ? 0xFF : 0x00, static_cast<size_t>(target.RowLength()));
        for (int32_t i = 0; i < w; ++i) {
            if (!hit[i]) continue;
            if (blackOnWhite) d[i >> 3] &= static_cast<uint8_t>(~(0x80 >> (i & 7)));
            else d[i >> 3] |= static_cast<uint8_t>(0x80 >> (i & 7));
        }
    }
}

}  // namespace velorin
