#pragma once
#include <cstdint>
#include <vector>

#include "imaging/ImageBuffer.h"

namespace velorin::test {

// A pf24RGB image of one row whose pixels have the given level in every channel.
inline void MakeGrayRow(TImageBuffer& b, const std::vector<int>& levels, int rows = 1)
{
    b.Allocate(static_cast<int32_t>(levels.size()), rows, pf24RGB);
    for (int y = 0; y < rows; ++y)
        for (size_t x = 0; x < levels.size(); ++x)
            for (int c = 0; c < 3; ++c) b.Row(y)[3 * x + c] = static_cast<uint8_t>(levels[x]);
}

inline std::vector<int> FirstChannel(TImageBuffer& b, int y = 0)
{
    std::vector<int> v;
    for (int x = 0; x < b.Width(); ++x) v.push_back(b.Row(y)[3 * x]);
    return v;
}

// Deterministic noise so engines see varied input.
inline void FillPattern(TImageBuffer& b, uint32_t seed = 1)
{
    uint32_t s = seed;
    const int bpp = BytesPerPixelOf(b.PixelFormat());
    for (int y = 0; y < b.Height(); ++y) {
        uint8_t* r = b.Row(y);
        for (int x = 0; x < b.Width() * bpp; ++x) {
            s = s * 1664525u + 1013904223u;
            r[x] = static_cast<uint8_t>((s >> 24) ^ (x * 7 + y * 3));
        }
    }
}

}  // namespace velorin::test
