#pragma once
// EXIF rationals: the fraction a member's double is written as.
#include <cstdint>

namespace velorin {

struct TRational {
    int32_t numerator;
    int32_t denominator;
    bool operator==(const TRational&) const = default;
};

// By continued fractions, to within 5e-9; whole numbers over 1.
TRational RationalFromDouble(double value);

}  // namespace velorin
