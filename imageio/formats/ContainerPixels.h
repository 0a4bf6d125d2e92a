#pragma once
// The picture a WebP or AVIF encoder takes: blue, green, red rows top down, one after another.
#include <cstdint>
#include <memory>
#include <vector>

#include "imageio/ImageToWrite.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

// False, leaving `bgr` empty, when there is no picture.
inline bool PackedBgr(TImageBuffer& image, std::vector<uint8_t>& bgr)
{
    std::unique_ptr<TImageBuffer> copy;
    bool none = false;
    TImageBuffer* source = ImageToWrite(image, copy, {pf24RGB}, none);
    if (!source || source->Width() <= 0 || source->Height() <= 0) return false;
    const size_t row = static_cast<size_t>(source->Width()) * 3;
    bgr.resize(row * static_cast<size_t>(source->Height()));
    for (int32_t y = 0; y < source->Height(); ++y)
        std::copy_n(source->Row(y), row, bgr.data() + row * static_cast<size_t>(y));
    return true;
}

}  // namespace velorin
