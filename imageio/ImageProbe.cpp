#include "imageio/ImageProbe.h"

#include <algorithm>
#include <vector>

#include "imageio/io/ByteView.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/jpeg/JpegReader.h"
#include "imageio/io/Stream.h"
#include "imageio/metadata/tiff/IfdReader.h"

namespace velorin {

namespace {

struct TSize2 {
    int32_t w = 0, h = 0;
};

std::vector<uint8_t> Head(TStream& stream, size_t count)
{
    std::vector<uint8_t> bytes(count);
    bytes.resize(stream.Read(bytes.data(), bytes.size()));
    return bytes;
}

TSize2 Sides(uint64_t w, uint64_t h)
{
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return {};
    return {static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

TSize2 PngSize(TStream& stream)
{
    const std::vector<uint8_t> head = Head(stream, 24);
    const ByteView v(head.data(), head.size());
    uint32_t w, h;
    if (!v.Equals(12, "IHDR", 4) || !v.U32BE(16, w) || !v.U32BE(20, h)) return {};
    return Sides(w, h);
}

TSize2 BmpSize(TStream& stream)
{
    const std::vector<uint8_t> head = Head(stream, 26);
    const ByteView v(head.data(), head.size());
    uint32_t w, h;
    if (!v.Equals(0, "BM", 2) || !v.U32(18, ByteOrder::Little, w) || !v.U32(22, ByteOrder::Little, h)) return {};
    const int64_t height = static_cast<int32_t>(h);
    return Sides(static_cast<int32_t>(w) > 0 ? w : 0, static_cast<uint64_t>(height < 0 ? -height : height));
}

TSize2 PnmSize(TStream& stream)
{
    const std::vector<uint8_t> head = Head(stream, 4096);
    if (head.size() < 2 || head[0] != 'P' || head[1] < '1' || head[1] > '6') return {};
    size_t at = 2;
    uint64_t numbers[2] = {0, 0};
    for (uint64_t& n : numbers) {
        for (;;) {  // white space and comments
            if (at >= head.size()) return {};
            if (head[at] == '#') {
                while (at < head.size() && head[at] != '\n' && head[at] != '\r') ++at;
            } else if (head[at] == ' ' || (head[at] >= '\t' && head[at] <= '\r')) {
                ++at;
            } else {
                break;
            }
        }
        if (head[at] < '0' || head[at] > '9') return {};
        for (; at < head.size() && head[at] >= '0' && head[at] <= '9'; ++at) {
            n = n * 10 + (head[at] - '0');
            if (n > 0xFFFFFFFFu) return {};
        }
    }
    return Sides(numbers[0], numbers[1]);
}

TSize2 TiffSize(TStream& stream)
{
    const std::vector<uint8_t> head = Head(stream, kTiffHeaderSize);
    TTiffHeader header;
    if (!ReadTiffHeader(ByteView(head.data(), head.size()), 0, header) || header.magic != 42) return {};
    // The IFD alone: its count and as many of its entries as the file holds.
    stream.SetPosition(header.firstIfd);
    std::vector<uint8_t> ifd = Head(stream, 2);
    uint16_t count;
    if (!ByteView(ifd.data(), ifd.size()).U16(0, header.order, count)) return {};
    const std::vector<uint8_t> entries = Head(stream, static_cast<size_t>(count) * 12);
    ifd.insert(ifd.end(), entries.begin(), entries.end());
    const TIfdReader reader(ByteView(ifd.data(), ifd.size()), header.order);
    uint64_t sides[2] = {0, 0};  // tags 256 and 257
    for (const TIfdEntry& e : reader.Entries(0)) {
        if (e.tag != 256 && e.tag != 257) continue;
        if (e.type == ttShort) sides[e.tag - 256] = reader.U16(e);
        else if (e.type == ttLong) sides[e.tag - 256] = reader.U32(e);
    }
    return Sides(sides[0], sides[1]);
}

}  // namespace

TImageProbe ProbeImageFile(const std::string& fileName)
{
    TImageProbe probe;
    const TFileFormatInfo* entry = FindFormatByExtension(FileExtension(fileName));
    if (!entry || !entry->BuiltIn) return probe;
    probe.TypeCode = entry->TypeCode;
    try {
        TFileStream file(fileName, TFileStream::OpenRead);
        TSize2 size;
        switch (entry->TypeCode) {
        case kTypePng: size = PngSize(file); break;
        case kTypeBmp: size = BmpSize(file); break;
        case kTypePnm: size = PnmSize(file); break;
        case kTypeTiff: size = TiffSize(file); break;
        case kTypeJpeg: {
            TBufferedReadStream input(file, 8192);
            TImageBuffer none;
            TIOParams params;
            TProgressContext context;
            TJpegReadOptions options;
            options.HeaderOnly = true;
            options.ReadMetadata = false;
            options.ReadIccProfile = false;
            options.Cost = &probe.Jpeg;
            ReadJpegStream(input, nullptr, none, params, context, options);
            if (!context.Aborted()) size = Sides(static_cast<uint32_t>(params.ImageWidth), static_cast<uint32_t>(params.ImageHeight));
            break;
        }
        default: break;
        }
        probe.Width = size.w;
        probe.Height = size.h;
    } catch (const EFileError&) {
        // the load reports it
    }
    return probe;
}

}  // namespace velorin
