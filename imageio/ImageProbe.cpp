#include "imageio/ImageProbe.h"

#include <algorithm>
#include <vector>

#include "imageio/BuiltInCodecs.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/io/ByteView.h"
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
