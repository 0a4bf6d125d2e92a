#include "imageio/jpeg/JfifDensity.h"

#include <algorithm>
#include <numeric>

namespace velorin {

namespace {

constexpr int64_t kMaxField = 0xFFFF;

// Whether `dpi` is still what the read settled on, or the default a load puts for one below 2.
bool AsRead(int64_t dpi, int32_t read, int32_t fallback) { return dpi == read || (read < 2 && dpi == fallback); }

}  // namespace

TJfifDensity JfifDensityToWrite(const TIOParams& params)
{
    const int64_t h = params.HorizontalDpi != 0 ? params.HorizontalDpi : DefaultHorizontalDpi;
    const int64_t v = params.VerticalDpi != 0 ? params.VerticalDpi : DefaultVerticalDpi;
    if (const auto& aspect = params.JfifAspect; aspect && AsRead(params.HorizontalDpi, aspect->horizontalDpi, DefaultHorizontalDpi) &&
                                                AsRead(params.VerticalDpi, aspect->verticalDpi, DefaultVerticalDpi))
        return {0, aspect->x, aspect->y};
    if (h < 1 || v < 1) return {0, 1, 1};
    if (h <= kMaxField && v <= kMaxField) return {1, static_cast<uint16_t>(h), static_cast<uint16_t>(v)};
    // The ratio in lowest terms (for the unit 0 of a block that holds the figures), or the
    // resolution itself; either scaled into the fields' range.
    const int64_t g = params.HasExifData ? std::gcd(h, v) : 1;
    int64_t x = h / g, y = v / g;
    if (const int64_t larger = std::max(x, y); larger > kMaxField) {
        x = std::max<int64_t>(1, (x * kMaxField + larger / 2) / larger);
        y = std::max<int64_t>(1, (y * kMaxField + larger / 2) / larger);
    }
    return {static_cast<uint8_t>(params.HasExifData ? 0 : 1), static_cast<uint16_t>(x), static_cast<uint16_t>(y)};
}

}  // namespace velorin
