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

// RoundHalfEven(v) clamped to 0..maxValue, without the floating-point remainder: beyond the range
// the clamp decides, and within it the floor fits 64 bits, whose lowest bit tells an odd floor.
inline int64_t RoundHalfEvenClamped(double v, int64_t maxValue)
{
    if (v >= static_cast<double>(maxValue) + 1.0) return maxValue;
    if (v <= -1.0) return 0;
    const double f = std::floor(v);
    const double diff = v - f;
    int64_t r = static_cast<int64_t>(f);
    // Without branches: which way a fraction goes is as good as random over a picture.
    r += static_cast<int64_t>(diff > 0.5) | (static_cast<int64_t>(diff == 0.5) & r);
    return r < 0 ? 0 : (r > maxValue ? maxValue : r);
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

// Truncating division of non-negative sums up to `maxSum` by a fixed divisor with one
// multiplication by ceil(2^42 / d). With n = q d + r the product is n / d + n e / (d 2^42) for some
// e < d, whose fraction stays below 1 while n d <= 2^42; beyond that it divides.
class TExactDivider {
public:
    TExactDivider(uint32_t divisor, uint64_t maxSum)
        : d_(divisor == 0 ? 1 : divisor),
          m_(((uint64_t{1} << 42) + d_ - 1) / d_),
          exact_(maxSum <= (uint64_t{1} << 42) / d_)
    {
    }
    uint32_t operator()(uint32_t n) const
    {
        return exact_ ? static_cast<uint32_t>((static_cast<uint64_t>(n) * m_) >> 42) : n / d_;
    }

private:
    uint32_t d_;
    uint64_t m_;
    bool exact_;
};

inline uint8_t ClampByte(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace velorin
