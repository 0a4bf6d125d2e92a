#include "imaging/NearestResampler.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/ExactMath.h"

namespace velorin {

void NearestResample(TImageBuffer& source, TImageBuffer& target)
{
    if (source.IsEmpty() || target.IsEmpty()) return;
    const int32_t W = source.Width(), H = source.Height(), w = target.Width(), h = target.Height();
    const double rx = static_cast<double>(W) / w, ry = static_cast<double>(H) / h;
    const int bpp = BytesPerPixelOf(source.PixelFormat());
    const bool bits = source.PixelFormat() == pf1g;
    std::vector<int32_t> xs(static_cast<size_t>(w));
    for (int32_t i = 0; i < w; ++i) xs[i] = std::min(TruncToInt32(i * rx), W - 1);
    std::vector<uint8_t> line(static_cast<size_t>(source.RowLength()));
    const uint8_t sh = source.AccessHint(), th = target.AccessHint();
    source.SetAccessHint(ahRead);
    target.SetAccessHint(ahWrite);
    for (int32_t j = 0; j < h; ++j) {
        std::memcpy(line.data(), source.Row(std::min(TruncToInt32(j * ry), H - 1)), line.size());
        uint8_t* d = target.Row(j);
        if (bits) {
            std::memset(d, 0, static_cast<size_t>(target.RowLength()));
            for (int32_t i = 0; i < w; ++i)
                if (line[xs[i] >> 3] & (0x80 >> (xs[i] & 7))) d[i >> 3] |= static_cast<uint8_t>(0x80 >> (i & 7));
        } else {
            for (int32_t i = 0; i < w; ++i) std::memcpy(d + bpp * i, line.data() + bpp * xs[i], bpp);
        }
    }
    source.SetAccessHint(sh);
    target.SetAccessHint(th);
    if (source.PixelFormat() == pf8p) std::memcpy(target.Palette(), source.Palette(), 768);
}

}  // namespace velorin
