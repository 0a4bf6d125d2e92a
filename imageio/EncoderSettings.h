#pragma once
// What a writer is asked to do beyond the picture and its metadata: one record for every format,
// each writer reading the members that concern it.
#include <cstdint>

namespace velorin {

struct TEncoderSettings {
    int32_t quality = 75;         // the lossy writers' quality, 1 to 100
    bool progressive = false;     // JPEG: written progressive; false keeps the source's mode
    uint8_t jpegSubsampling = 1;  // JPEG chroma: 1 halved both ways (4:2:0, the writer's default), 2 full (4:4:4)
    bool operator==(const TEncoderSettings&) const = default;
};

}  // namespace velorin
