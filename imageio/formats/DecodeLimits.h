#pragma once
#include <cstdint>

namespace velorin {

// What reading one HEIF, AVIF or WebP file may cost; over a limit it is refused before anything is
// decoded.
struct TDecodeLimits {
    int64_t MaxPixels = 400000000;
    int64_t MaxMemory = 0;  // the decode's bytes, the library's own included; 0 for no limit
};

// A file may state no more pixels than 65,536 per byte it has: far beyond what HEVC, AV1 or
// WebP make of even a flat picture, and enough to turn away a small file claiming a huge one.
inline constexpr int64_t kPixelsPerFileByte = 65536;

// Files of these formats are read whole into memory; none larger is taken.
inline constexpr int64_t kMaxContainerFileBytes = int64_t{1} << 30;

}  // namespace velorin
