#pragma once
// Whether 8-bit text is UTF-8, for text a file gives without saying its encoding.
#include <cstddef>
#include <cstdint>

namespace velorin {

// Each lead byte followed by as many continuation bytes as it announces, throughout.
inline bool IsUtf8(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size;) {
        const uint8_t c = data[i];
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || n > size - i) return false;
        for (size_t k = 1; k < n; ++k)
            if ((data[i + k] & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace velorin
