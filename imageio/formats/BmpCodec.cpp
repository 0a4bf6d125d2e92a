#include "imageio/formats/BmpCodec.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "imageio/io/ByteView.h"
#include "imageio/ImageToWrite.h"

namespace velorin {

constexpr ByteOrder kBmp = ByteOrder::Little;  // every number of the format

bool ReadBmpHeader(TStream& stream, TBmpHeader& header)
{
    uint8_t head[54];
    if (stream.Read(head, sizeof(head)) != sizeof(head) || head[0] != 'B' || head[1] != 'M') return false;
    header.DataOffset = Load32(head + 10, kBmp);
    header.HeaderSize = Load32(head + 14, kBmp);
    header.Width = static_cast<int32_t>(Load32(head + 18, kBmp));
    header.Height = static_cast<int32_t>(Load32(head + 22, kBmp));
    header.Bits = Load16(head + 28, kBmp);
    header.Compression = Load32(head + 30, kBmp);
    header.XPelsPerMeter = Load32(head + 38, kBmp);
    header.YPelsPerMeter = Load32(head + 42, kBmp);
    header.Colours = Load32(head + 46, kBmp);
    return true;
}

void ReadBmpStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context)
{
    bool& aborted = context.Aborted();
    TBmpHeader header;
    if (!ReadBmpHeader(stream, header)) {
        aborted = true;
        return;
    }
    const int32_t width = header.Width;
    const uint16_t bits = header.Bits;
    const bool topDown = header.Height < 0;
    const int64_t height = topDown ? -static_cast<int64_t>(header.Height) : header.Height;
    if (header.HeaderSize < 40 || width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
        header.Compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        aborted = true;
        return;
    }
    uint32_t colours = header.Colours;
    if (bits <= 8 && (colours == 0 || colours > (1u << bits))) colours = 1u << bits;
    std::vector<uint8_t> palette(static_cast<size_t>(bits <= 8 ? colours : 0) * 4);
    stream.SetPosition(14 + static_cast<int64_t>(header.HeaderSize));
    if (!palette.empty() && stream.Read(palette.data(), palette.size()) != palette.size()) {
        aborted = true;
        return;
    }
    // Uncompressed rows: the file must hold every one before the picture is allocated.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    if (uint64_t{header.DataOffset} + uint64_t{stride} * static_cast<uint64_t>(height) > static_cast<uint64_t>(stream.Size()) ||
        !image.Allocate(width, static_cast<int32_t>(height), pf24RGB)) {
        aborted = true;
        return;
    }
    std::vector<uint8_t> row(stride);
    stream.SetPosition(header.DataOffset);
    for (int64_t i = 0; i < height; ++i) {
        if (stream.Read(row.data(), stride) != stride) {
            aborted = true;
            return;
        }
        uint8_t* d = image.Row(static_cast<int32_t>(topDown ? i : height - 1 - i));
        for (int32_t x = 0; x < width; ++x) {
            if (bits == 24) {
                std::memcpy(d + 3 * x, row.data() + 3 * x, 3);
            } else if (bits == 32) {
                std::memcpy(d + 3 * x, row.data() + 4 * x, 3);
            } else {
                const uint32_t bitPos = static_cast<uint32_t>(x) * bits;
                const uint32_t index = (row[bitPos / 8] >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
                const uint8_t* c = index < colours ? palette.data() + 4 * index : palette.data();
                std::memcpy(d + 3 * x, c, 3);
            }
        }
    }
    const uint32_t xppm = header.XPelsPerMeter, yppm = header.YPelsPerMeter;
    if (xppm && yppm) {
        params.SetHorizontalDpi(static_cast<int32_t>(std::lround(xppm * 0.0254)));
        params.SetVerticalDpi(static_cast<int32_t>(std::lround(yppm * 0.0254)));
    }
    params.ImageWidth = params.SourceWidth = width;
    params.ImageHeight = params.SourceHeight = static_cast<int32_t>(height);
    params.SamplesPerPixel = 3;
    params.BitsPerSample = 8;
    params.SetPageCount(1);
    if (context.Callback) context.Callback(100);
}

void WriteBmpStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context)
{
    bool& aborted = context.Aborted();
    std::unique_ptr<TImageBuffer> converted;
    TImageBuffer* src = ImageToWrite(image, converted, {pf24RGB, pf8g}, aborted);
    if (!src) return;
    const bool gray = src->PixelFormat() == pf8g;
    const uint16_t bits = gray ? 8 : 24;
    const uint32_t w = static_cast<uint32_t>(src->Width()), h = static_cast<uint32_t>(src->Height());
    const uint32_t stride = ((w * bits + 31) / 32) * 4;
    const uint32_t paletteSize = gray ? 1024 : 0;
    uint8_t head[54] = {'B', 'M'};
    Store32(head + 2, 54 + paletteSize + stride * h, kBmp);
    Store32(head + 10, 54 + paletteSize, kBmp);
    Store32(head + 14, 40, kBmp);
    Store32(head + 18, w, kBmp);
    Store32(head + 22, h, kBmp);
    Store16(head + 26, 1, kBmp);
    Store16(head + 28, bits, kBmp);
    Store32(head + 34, stride * h, kBmp);
    const uint32_t ppm = params.HorizontalDpi > 0 ? static_cast<uint32_t>(std::lround(params.HorizontalDpi / 0.0254)) : 0;
    Store32(head + 38, ppm, kBmp);
    Store32(head + 42, ppm, kBmp);
    bool ok = stream.Write(head, sizeof(head)) == sizeof(head);
    if (gray)
        for (int i = 0; i < 256 && ok; ++i) {
            const uint8_t entry[4] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
            ok = stream.Write(entry, 4) == 4;
        }
    std::vector<uint8_t> row(stride, 0);
    for (int64_t y = static_cast<int64_t>(h) - 1; y >= 0 && ok; --y) {
        std::memcpy(row.data(), src->Row(static_cast<int32_t>(y)), static_cast<size_t>(w) * bits / 8);
        ok = stream.Write(row.data(), stride) == stride;
    }
    if (!ok) aborted = true;
    if (context.Callback) context.Callback(100);
}

}  // namespace velorin
