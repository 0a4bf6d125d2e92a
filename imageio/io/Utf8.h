#pragma once
// UTF-8: whether 8-bit text is it, for text a file gives without saying its encoding, and a
// character appended in it.
#include <cstddef>
#include <cstdint>
#include <string>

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

// The code point `c` (at most 0x10FFFF) appended to `out` in one to four bytes.
inline void AppendUtf8(uint32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace velorin
