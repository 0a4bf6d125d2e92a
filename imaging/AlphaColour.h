#pragma once
// A picture's colours against its alpha channel: whether it hides anything, the colours laid over
// white for a file that holds none, and the colours weighted by their alpha around a resample, so
// that a transparent pixel's colour, which nobody sees, does not bleed into its visible neighbours.
#include <cstdint>

#include "imaging/ImageBuffer.h"
#include "imaging/ImageProc.h"

namespace velorin {

// True when no pixel is even partly transparent: no alpha channel, one known to be full, or one
// whose every value is 255 (which the channel is then marked as).
bool AllOpaque(TImageBuffer& image);

// A level laid over white with its alpha, rounded: (level * a + 255 * (255 - a) + 127) / 255.
uint8_t OverWhite(uint8_t level, uint8_t alpha);

// Every level of a pf24RGB or pf8g picture through OverWhite (another format becomes pf24RGB
// first); the alpha channel is then dropped. Nothing for a picture without one.
void LayOverWhite(TImageBuffer& image);

// A level weighted by its alpha, rounded: (level * a + 127) / 255; and back, rounded and at most
// 255: (weighted * 255 + a / 2) / a, 0 where nothing is left to see (a = 0). An opaque pixel
// comes back as it was.
uint8_t Premultiplied(uint8_t level, uint8_t alpha);
uint8_t Unpremultiplied(uint8_t weighted, uint8_t alpha);

// Every level of a pf24RGB or pf8g picture with an alpha channel through Premultiplied, or through
// Unpremultiplied; another picture is left as it is.
void PremultiplyAlpha(TImageBuffer& image);
void UnpremultiplyAlpha(TImageBuffer& image);

// The processing component's picture resampled as its Resample does, but for one that hides
// anything its colours weighted by its alpha, and the alpha resampled as a picture of its own, by
// the colours' filter (an alpha channel's own dispatch takes box averages for bilinear and bicubic,
// which would leave weighted colours and their alpha apart at every edge). Where memory runs out
// the picture is left empty, as a failed Resample leaves it.
void ResampleWeightedByAlpha(TImageProc& proc, int32_t width, int32_t height, TResampleFilter filter);

}  // namespace velorin
