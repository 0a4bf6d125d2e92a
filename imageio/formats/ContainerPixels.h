#pragma once
// The picture a WebP or AVIF encoder takes: blue, green, red (and alpha) rows top down, one after
// another.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "imageio/ImageToWrite.h"
#include "imaging/AlphaColour.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

// Three bytes a pixel, or four when the picture has an alpha channel that hides anything (an
// opaque one is left out, so the file is the one the picture without it makes). False, leaving
// `pixels` empty, when there is no picture.
inline bool PackedPixels(TImageBuffer& image, std::vector<uint8_t>& pixels, int& channels)
{
    std::unique_ptr<TImageBuffer> copy;
    bool none = false;
    TImageBuffer* source = ImageToWrite(image, copy, {pf24RGB}, none);
    if (!source || source->Width() <= 0 || source->Height() <= 0) return false;
    TImageBuffer* alpha = AllOpaque(*source) ? nullptr : source->AlphaChannel();
    channels = alpha ? 4 : 3;
    const auto w = static_cast<size_t>(source->Width());
    const size_t row = w * static_cast<size_t>(channels);
    pixels.resize(row * static_cast<size_t>(source->Height()));
    for (int32_t y = 0; y < source->Height(); ++y) {
        uint8_t* to = pixels.data() + row * static_cast<size_t>(y);
        if (!alpha) {
            std::copy_n(source->Row(y), row, to);
            continue;
        }
        const uint8_t* a = alpha->Row(y);
        const uint8_t* from = source->Row(y);
        for (size_t x = 0; x < w; ++x, to += 4, from += 3) {
            std::copy_n(from, 3, to);
            to[3] = a[x];
        }
    }
    return true;
}

}  // namespace velorin
