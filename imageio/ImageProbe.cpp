#include "imageio/ImageProbe.h"

#include <algorithm>
#include <vector>

#include "imageio/BuiltInCodecs.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/io/ByteView.h"
#include "imageio/io/Stream.h"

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

TSize2 TiffSize(TStream& stream)
{
    const std::vector<uint8_t> head = Head(stream, 8);
    const ByteView v(head.data(), head.size());
    ByteOrder order;
    if (v.Equals(0, "II*\0", 4)) order = ByteOrder::Little;
    else if (v.Equals(0, "MM\0*", 4)) order = ByteOrder::Big;
    else return {};
    uint32_t at = 0;
    if (!v.U32(4, order, at)) return {};
    stream.SetPosition(at);
    const std::vector<uint8_t> countBytes = Head(stream, 2);
    uint16_t count;
    if (!ByteView(countBytes.data(), countBytes.size()).U16(0, order, count)) return {};
    const std::vector<uint8_t> entries = Head(stream, static_cast<size_t>(count) * 12);
    const ByteView e(entries.data(), entries.size());
    uint64_t sides[2] = {0, 0};  // tags 256 and 257
    for (size_t i = 0; e.Has(i * 12, 12); ++i) {
        uint16_t tag = 0, type = 0;
        e.U16(i * 12, order, tag);
        e.U16(i * 12 + 2, order, type);
        if (tag != 256 && tag != 257) continue;
        uint16_t s = 0;
        uint32_t l = 0;
        if (type == 3 && e.U16(i * 12 + 8, order, s)) sides[tag - 256] = s;
        else if (type == 4 && e.U32(i * 12 + 8, order, l)) sides[tag - 256] = l;
    }
    return Sides(sides[0], sides[1]);
}

}  // namespace

void TImageProbe::SetSize(uint64_t width, uint64_t height)
{
    const TSize2 size = Sides(width, height);
    Width = size.w;
    Height = size.h;
}

void ProbeTiffStream(TStream& stream, TImageProbe& probe)
{
    const TSize2 size = TiffSize(stream);
    probe.Width = size.w;
    probe.Height = size.h;
}

TImageProbe ProbeImageFile(const std::string& fileName)
{
    TImageProbe probe;
    const TFileFormatInfo* entry = FindFormatByExtension(FileExtension(fileName));
    if (!entry || !entry->BuiltIn) return probe;
    probe.TypeCode = entry->TypeCode;
    const TBuiltInCodec* codec = FindBuiltInCodec(*entry);
    if (!codec) return probe;
    try {
        TFileStream file(fileName, TFileStream::OpenRead);
        TBufferedReadStream input(file, 8192);
        codec->Probe(input, probe);
    } catch (const EFileError&) {
        // the load reports it
    }
    return probe;
}

}  // namespace velorin
