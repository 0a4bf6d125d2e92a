#include "imageio/metadata/ExifRational.h"

#include <algorithm>
#include <cmath>

namespace velorin {

TRational RationalFromDouble(double x)
{
    const int32_t sign = x < 0 ? -1 : 1;
    const double a = std::fabs(x);
    auto clamp32 = [](double v) {
        return static_cast<int32_t>(std::clamp(v, -2147483647.0, 2147483647.0));
    };
    if (a == std::floor(a)) return {sign * clamp32(a), 1};
    if (a < 1e-19) return {sign, 999999999};
    if (a > 1e19) return {sign * 999999999, 1};
    double z = a;
    int64_t previous = 0, denominator = 1, numerator = static_cast<int64_t>(a + 0.5);
    for (int step = 0; step < 64; ++step) {
        z = 1.0 / (z - std::trunc(z));
        const int64_t d = denominator;
        const double next = static_cast<double>(denominator) * std::trunc(z) + static_cast<double>(previous);
        if (!(next <= 2147483647.0)) break;  // the next convergent no longer fits: keep this one
        denominator = static_cast<int64_t>(next);
        previous = d;
        numerator = static_cast<int64_t>(std::trunc(a * static_cast<double>(denominator) + 0.5));
        if (std::fabs(a - static_cast<double>(numerator) / static_cast<double>(denominator)) < 5e-9 || z == std::floor(z))
            break;
    }
    return {sign * clamp32(static_cast<double>(numerator)), static_cast<int32_t>(denominator)};
}

}  // namespace velorin
