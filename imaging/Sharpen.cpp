#include "imaging/Sharpen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/CpuInfo.h"
#include "imaging/simd/RowKernels.h"

namespace velorin {

int32_t SharpenAmount(int32_t sourceLong, int32_t targetLong)
{
    if (targetLong <= 0 || targetLong >= sourceLong) return 0;
    const int32_t ratio = sourceLong / targetLong;
    return std::min(192, 64 + 32 * std::max(0, ratio - 2));
}

uint8_t UnsharpLevel(int32_t level, int32_t blur16, int32_t amount)
{
    const int32_t d = 16 * level - blur16;
    if (d <= kSharpenThreshold16 && d >= -kSharpenThreshold16) return static_cast<uint8_t>(level);
    return static_cast<uint8_t>(std::clamp(level + ((amount * d + 2048) >> 12), 0, 255));
}

void Sharpen(TImageBuffer& image, int32_t amount)
{
    const int32_t w = image.Width(), h = image.Height();
    if (amount <= 0 || w <= 0 || h <= 0 || image.PixelFormat() != pf24RGB) return;
    const TRowKernels& rows = RowKernels(SimdLevel());
    // The rows above, at and below the one written, as they were before it: a picture in a file
    // store hands out one row address at a time, and row y - 1 is already sharpened.
    const size_t bytes = static_cast<size_t>(w) * 3;
    std::vector<uint8_t> ring(3 * bytes);
    uint8_t* up = ring.data();
    uint8_t* mid = up + bytes;
    uint8_t* down = mid + bytes;
    std::memcpy(mid, image.Row(0), bytes);
    std::memcpy(up, mid, bytes);
    for (int32_t y = 0; y < h; ++y) {
        if (y + 1 < h) std::memcpy(down, image.Row(y + 1), bytes);
        else std::memcpy(down, mid, bytes);
        rows.sharpenRow(up, mid, down, w, amount, image.Row(y));
        std::swap(up, mid);    // up := this row
        std::swap(mid, down);  // mid := the next; down is free again
    }
}

}  // namespace velorin
