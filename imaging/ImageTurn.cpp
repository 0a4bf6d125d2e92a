#include "imaging/ImageTurn.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

namespace velorin {

namespace {

// What a turn through a temporary-file store holds of the turned picture at once.
constexpr size_t kBandBytes = size_t(16) << 20;

// Pixel `from` of row `s` to pixel `to` of row `d`: N bytes a pixel, or one bit (first pixel in the
// high bit) for N = 0.
template <int N>
inline void CopyPixel(const uint8_t* s, int32_t from, uint8_t* d, int32_t to)
{
    if constexpr (N == 0) {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (to & 7));
        if (s[from >> 3] & (0x80 >> (from & 7))) d[to >> 3] |= bit;
        else d[to >> 3] &= static_cast<uint8_t>(~bit);
    } else {
        std::memcpy(d + static_cast<size_t>(to) * N, s + static_cast<size_t>(from) * N, N);
    }
}

// Calls fn with the format's pixel size as a constant (0 for one bit); false for a format without one.
template <class Fn>
bool WithPixelSize(TPixelFormat format, Fn&& fn)
{
    switch (BitsPerPixelOf(format)) {
    case 1: fn(std::integral_constant<int, 0>{}); return true;
    case 8: fn(std::integral_constant<int, 1>{}); return true;
    case 16: fn(std::integral_constant<int, 2>{}); return true;
    case 24: fn(std::integral_constant<int, 3>{}); return true;
    case 32: fn(std::integral_constant<int, 4>{}); return true;
    case 48: fn(std::integral_constant<int, 6>{}); return true;
    default: return false;
    }
}

template <int N>
void Reversed(const uint8_t* s, uint8_t* d, int32_t width)
{
    for (int32_t x = 0; x < width; ++x) CopyPixel<N>(s, width - 1 - x, d, x);
}

// Turns 2, 3 and 4 in place, a row or a pair of rows at a time through scratch lines, so that a
// temporary-file store (one valid row at a time) works too.
template <int N>
void FlipInPlace(TImageBuffer& b, bool mirror, bool upsideDown)
{
    const int32_t W = b.Width(), H = b.Height();
    const size_t L = static_cast<size_t>(b.RowLength());
    std::vector<uint8_t> top(L), bottom(L), line(L);
    auto put = [&](int32_t y, const std::vector<uint8_t>& row) {
        uint8_t* d = b.Row(y);
        if (mirror) Reversed<N>(row.data(), d, W);
        else std::memcpy(d, row.data(), L);
    };
    const uint8_t hint = b.AccessHint();
    if (!upsideDown) {
        b.SetAccessHint(ahReadWrite);
        for (int32_t y = 0; y < H; ++y) {
            uint8_t* r = b.Row(y);
            std::memcpy(line.data(), r, L);
            Reversed<N>(line.data(), r, W);
        }
    } else {
        for (int32_t a = 0, z = H - 1; a <= z; ++a, --z) {
            b.SetAccessHint(ahRead);
            std::memcpy(top.data(), b.Row(a), L);
            std::memcpy(bottom.data(), b.Row(z), L);
            b.SetAccessHint(ahReadWrite);  // a mirrored row keeps its padding bytes
            put(a, bottom);
            if (z != a) put(z, top);
        }
    }
    b.SetAccessHint(hint);  // also writes back the last row of a temporary-file store
}

// Target pixel (u, v) of the H x W picture `t` from source row r(u), column c(v) of the W x H `s`:
// r(u) = H - 1 - u when `lastRowFirst`, c(v) = W - 1 - v when `lastColumnFirst`.
template <int N>
void TransposeInMemory(TImageBuffer& s, TImageBuffer& t, bool lastRowFirst, bool lastColumnFirst)
{
    const int32_t W = s.Width(), H = s.Height();
    // A strip of source rows at a time: each target row then takes a short run of pixels.
    constexpr int32_t kStrip = 16;
    const uint8_t* rows[kStrip];
    for (int32_t u0 = 0; u0 < H; u0 += kStrip) {
        const int32_t n = std::min(kStrip, H - u0);
        for (int32_t i = 0; i < n; ++i) rows[i] = s.Row(lastRowFirst ? H - 1 - (u0 + i) : u0 + i);
        for (int32_t v = 0; v < W; ++v) {
            uint8_t* d = t.Row(v);
            const int32_t c = lastColumnFirst ? W - 1 - v : v;
            for (int32_t i = 0; i < n; ++i) CopyPixel<N>(rows[i], c, d, u0 + i);
        }
    }
}

// The same through a temporary-file store: a band of target rows is gathered in memory from one
// pass over the source rows, then written.
template <int N>
void TransposeBanded(TImageBuffer& s, TImageBuffer& t, bool lastRowFirst, bool lastColumnFirst)
{
    const int32_t W = s.Width(), H = s.Height();
    const size_t L = static_cast<size_t>(t.RowLength());
    const auto band = static_cast<int32_t>(std::clamp<size_t>(kBandBytes / L, 1, static_cast<size_t>(W)));
    std::vector<uint8_t> scratch(static_cast<size_t>(band) * L);
    const uint8_t sourceHint = s.AccessHint(), targetHint = t.AccessHint();
    s.SetAccessHint(ahRead);
    t.SetAccessHint(ahWrite);
    for (int32_t v0 = 0; v0 < W; v0 += band) {
        const int32_t n = std::min(band, W - v0);
        for (int32_t u = 0; u < H; ++u) {
            const uint8_t* r = s.Row(lastRowFirst ? H - 1 - u : u);
            for (int32_t i = 0; i < n; ++i)
                CopyPixel<N>(r, lastColumnFirst ? W - 1 - (v0 + i) : v0 + i, scratch.data() + i * L, u);
        }
        for (int32_t i = 0; i < n; ++i) std::memcpy(t.Row(v0 + i), scratch.data() + i * L, L);
    }
    s.SetAccessHint(sourceHint);
    t.SetAccessHint(targetHint);
}

// The turned copy of `s` for 5 to 8 in `t`, in a store of the same kind (in memory for a platform
// bitmap, which may change the pixel format); false without memory.
bool Transposed(TImageBuffer& s, TImageBuffer& t, int orientation)
{
    t.SetLocation(s.Location() == slPlatformBitmap ? slInMemory : s.Location());
    t.SetFileStoreThreshold(s.FileStoreThreshold());
    if (!t.Allocate(s.Height(), s.Width(), s.PixelFormat())) return false;
    std::memcpy(t.Palette(), s.Palette(), 768);
    const bool lastRowFirst = orientation == 6 || orientation == 7;
    const bool lastColumnFirst = orientation == 7 || orientation == 8;
    const bool banded = s.Location() == slTempFile || t.Location() == slTempFile;
    return WithPixelSize(s.PixelFormat(), [&](auto n) {
        if (banded) TransposeBanded<decltype(n)::value>(s, t, lastRowFirst, lastColumnFirst);
        else TransposeInMemory<decltype(n)::value>(s, t, lastRowFirst, lastColumnFirst);
    });
}

}  // namespace

int UprightTurn(int orientation) { return orientation >= 2 && orientation <= 8 ? orientation : 1; }

bool TurnSwapsSides(int orientation) { return UprightTurn(orientation) >= 5; }

int InverseTurn(int orientation)
{
    const int o = UprightTurn(orientation);
    return o == 6 ? 8 : o == 8 ? 6 : o;
}

void UprightToStored(int orientation, int32_t width, int32_t height, int32_t ux, int32_t uy, int32_t& x, int32_t& y)
{
    switch (UprightTurn(orientation)) {
    case 2: x = width - 1 - ux; y = uy; break;
    case 3: x = width - 1 - ux; y = height - 1 - uy; break;
    case 4: x = ux; y = height - 1 - uy; break;
    case 5: x = uy; y = ux; break;
    case 6: x = uy; y = height - 1 - ux; break;
    case 7: x = width - 1 - uy; y = height - 1 - ux; break;
    case 8: x = width - 1 - uy; y = ux; break;
    default: x = ux; y = uy; break;
    }
}

bool TurnUpright(TImageBuffer& buffer, int orientation)
{
    const int o = UprightTurn(orientation);
    if (o == 1 || buffer.IsEmpty()) return true;
    TImageBuffer* alpha = buffer.HasAlphaChannel() ? buffer.AlphaChannel() : nullptr;
    if (alpha && alpha->IsEmpty()) alpha = nullptr;
    if (o <= 4) {
        for (TImageBuffer* b : {&buffer, alpha}) {
            if (!b) continue;
            WithPixelSize(b->PixelFormat(), [&](auto n) { FlipInPlace<decltype(n)::value>(*b, o != 4, o != 2); });
        }
        return true;
    }
    // Both copies are made before either picture changes, so that a failure leaves both as they were.
    TImageBuffer turned, turnedAlpha;
    if (!Transposed(buffer, turned, o)) return false;
    if (alpha && !Transposed(*alpha, turnedAlpha, o)) return false;
    if (buffer.Location() == slPlatformBitmap) {
        // Copied back, so that the buffer keeps its store; the copy takes the alpha channel along.
        if (alpha) turned.AlphaChannel()->ExchangePixels(turnedAlpha);
        buffer.Assign(turned);
        return true;
    }
    buffer.ExchangePixels(turned);
    if (alpha) alpha->ExchangePixels(turnedAlpha);
    return true;
}

}  // namespace velorin
