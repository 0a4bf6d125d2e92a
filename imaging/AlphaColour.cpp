#include "imaging/AlphaColour.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace velorin {

namespace {

// Each level of each row through `f`(level, alpha), for the pixel formats these functions take.
template <typename F>
void EachLevel(TImageBuffer& image, F f)
{
    const TPixelFormat format = image.PixelFormat();
    if (!image.HasAlphaChannel() || (format != pf24RGB && format != pf8g)) return;
    TImageBuffer& alpha = *image.AlphaChannel();
    const int channels = format == pf24RGB ? 3 : 1;
    const int32_t w = image.Width();
    // A row of each at a time: a picture kept in a temporary file hands out one row only.
    std::vector<uint8_t> alphaRow(static_cast<size_t>(w));
    for (int32_t y = 0; y < image.Height(); ++y) {
        std::memcpy(alphaRow.data(), alpha.Row(y), alphaRow.size());
        uint8_t* row = image.Row(y);
        for (int32_t x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) row[x * channels + c] = f(row[x * channels + c], alphaRow[x]);
    }
}

}  // namespace

bool AllOpaque(TImageBuffer& image)
{
    if (!image.HasAlphaChannel()) return true;
    TImageBuffer& alpha = *image.AlphaChannel();
    if (alpha.AlphaFull()) return true;
    for (int32_t y = 0; y < alpha.Height(); ++y) {
        const uint8_t* row = alpha.Row(y);
        if (!std::all_of(row, row + alpha.Width(), [](uint8_t a) { return a == 255; })) return false;
    }
    alpha.SetAlphaFull(true);
    return true;
}

uint8_t OverWhite(uint8_t level, uint8_t alpha)
{
    return static_cast<uint8_t>((level * alpha + 255 * (255 - alpha) + 127) / 255);
}

void LayOverWhite(TImageBuffer& image)
{
    if (!image.HasAlphaChannel()) return;
    if (image.PixelFormat() != pf24RGB && image.PixelFormat() != pf8g) image.SetPixelFormat(pf24RGB);
    if (!AllOpaque(image)) EachLevel(image, OverWhite);
    image.RemoveAlphaChannel(false, 0);
}

uint8_t Premultiplied(uint8_t level, uint8_t alpha) { return static_cast<uint8_t>((level * alpha + 127) / 255); }

uint8_t Unpremultiplied(uint8_t weighted, uint8_t alpha)
{
    if (alpha == 0) return 0;
    return static_cast<uint8_t>(std::min((weighted * 255 + alpha / 2) / alpha, 255));
}

void PremultiplyAlpha(TImageBuffer& image) { EachLevel(image, Premultiplied); }

void UnpremultiplyAlpha(TImageBuffer& image) { EachLevel(image, Unpremultiplied); }

void ResampleWeightedByAlpha(TImageProc& proc, int32_t width, int32_t height, TResampleFilter filter)
{
    TImageBuffer* image = proc.Image();
    if (!image || AllOpaque(*image) || (image->PixelFormat() != pf24RGB && image->PixelFormat() != pf8g)) {
        proc.Resample(width, height, filter);
        return;
    }
    PremultiplyAlpha(*image);
    TImageBuffer alpha;
    alpha.ExchangePixels(*image->AlphaChannel());
    image->RemoveAlphaChannel(false, 0);
    proc.Resample(width, height, filter);
    TImageProc alphaProc(&alpha);
    alphaProc.WorkerCount = proc.WorkerCount;
    alphaProc.Resample(width, height, filter);
    if (alpha.Width() != image->Width() || alpha.Height() != image->Height()) {
        // Out of memory: no picture, as a failed Resample leaves, rather than colours without their alpha.
        image->FreeImage();
        return;
    }
    TImageBuffer* channel = image->AlphaChannel();
    channel->ExchangePixels(alpha);
    channel->SetAlphaFull(false);
    UnpremultiplyAlpha(*image);
}

}  // namespace velorin
