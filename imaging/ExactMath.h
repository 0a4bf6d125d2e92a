#pragma once
// The rounding rules the image code is specified with, written once.
#include <cmath>
#include <cstdint>

namespace velorin {

// Round to the nearest integer, halves to the even neighbour (112.5 -> 112, 113.5 -> 114).
inline int64_t RoundHalfEven(double v)
{
    // Written out rather than left to the floating-point rounding mode, which callers might change.
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
    return static_cast<int64_t>(f);
}

// Truncation toward zero of a double into 32 bits, saturating instead of overflowing.
inline int32_t TruncToInt32(double v)
{
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Integer division rounding toward minus infinity.
inline int32_t FloorDiv(int32_t a, int32_t b)
{
    int32_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

inline uint8_t ClampByte(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace velorin
