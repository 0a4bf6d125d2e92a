#include "imageio/ImageProbe.h"

#include <algorithm>
#include <string_view>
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

bool Starts(const std::vector<uint8_t>& bytes, size_t at, std::string_view text)
{
    return ByteView(bytes.data(), bytes.size()).Equals(at, text.data(), text.size());
}

}  // namespace

int32_t TypeCodeOfContent(const std::string& fileName)
{
    std::vector<uint8_t> head;
    try {
        TFileStream file(fileName, TFileStream::OpenRead);
        head = Head(file, 12);
    } catch (const EFileError&) {
        return 0;
    }
    if (head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return kTypeJpeg;
    if (Starts(head, 0, "\x89PNG\r\n\x1a\n")) return kTypePng;
    if (head.size() >= 4 && ((Starts(head, 0, "II") && head[2] == 42 && head[3] == 0) ||
                             (Starts(head, 0, "MM") && head[2] == 0 && head[3] == 42)))
        return kTypeTiff;
    if (Starts(head, 0, "BM")) return kTypeBmp;
    if (head.size() >= 2 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6') return kTypePnm;
    if (Starts(head, 0, "RIFF") && Starts(head, 8, "WEBP")) return kTypeWebp;
    if (Starts(head, 4, "ftyp")) {
        if (Starts(head, 8, "avif") || Starts(head, 8, "avis")) return kTypeAvif;
        for (const char* brand : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"})
            if (Starts(head, 8, brand)) return kTypeHeif;
    }
    return 0;
}

bool ContainerCutShort(const std::string& fileName)
{
    try {
        TFileStream file(fileName, TFileStream::OpenRead);
        const int64_t size = file.Size();
        const std::vector<uint8_t> head = Head(file, 12);
        const ByteView view(head.data(), head.size());
        uint32_t riff = 0;
        if (Starts(head, 0, "RIFF") && Starts(head, 8, "WEBP") && view.U32(4, ByteOrder::Little, riff))
            return int64_t{8} + riff > size;
        if (!Starts(head, 4, "ftyp")) return false;
        // A file has a handful of top-level boxes; one of thousands of tiny ones is broken, not cut.
        int boxes = 0;
        for (int64_t at = 0; at < size; ++boxes) {
            if (boxes == 4096) return false;
            file.SetPosition(at);
            const std::vector<uint8_t> header = Head(file, 16);
            const ByteView box(header.data(), header.size());
            uint32_t small = 0;
            if (!box.U32BE(0, small) || header.size() < 8) return true;  // a box header cut off
            uint64_t length = small;
            if (small == 1) {
                uint32_t hi = 0, lo = 0;
                if (!box.U32BE(8, hi) || !box.U32BE(12, lo)) return true;
                length = uint64_t{hi} << 32 | lo;
            }
            if (small == 0) return false;  // the last box, to the end of the file
            if (length < 8) return false;  // broken, not cut short
            if (length > static_cast<uint64_t>(size - at)) return true;
            at += static_cast<int64_t>(length);
        }
        return false;
    } catch (const EFileError&) {
        return false;
    }
}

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
