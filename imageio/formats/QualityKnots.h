#pragma once
// A writer's own quality for the JPEG-like scale users give: straight lines between measured knots.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velorin {

struct TQualityKnot {
    int32_t jpeg, encoder;
};

// `knots` run from {0, 0} to {100, 100}, rising in both. Between two knots the quality is rounded
// up, so that no quality falls below the look of the JPEG quality it stands for.
inline int32_t QualityBetweenKnots(std::span<const TQualityKnot> knots, int32_t jpegQuality)
{
    const int32_t q = std::clamp(jpegQuality, 0, 100);
    size_t i = 1;
    while (i + 1 < knots.size() && knots[i].jpeg < q) ++i;
    const TQualityKnot& a = knots[i - 1];
    const TQualityKnot& b = knots[i];
    return a.encoder + ((q - a.jpeg) * (b.encoder - a.encoder) + (b.jpeg - a.jpeg) - 1) / (b.jpeg - a.jpeg);
}

}  // namespace velorin
