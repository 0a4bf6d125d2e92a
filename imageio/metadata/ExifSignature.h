#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velorin {

// Whether an APP1 payload is an EXIF block: "Exif" and a zero byte.
inline bool IsExifBlock(const uint8_t* payload, size_t size)
{
    return size >= 5 && std::memcmp(payload, "Exif\0", 5) == 0;
}

}  // namespace velorin
