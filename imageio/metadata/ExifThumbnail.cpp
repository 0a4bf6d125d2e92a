#include "imageio/metadata/ExifThumbnail.h"

#include <algorithm>
#include <limits>

#include "imageio/metadata/ExifEntryBuilder.h"
#include "imageio/metadata/ExifOrientation.h"
#include "imageio/metadata/ExifValueReader.h"

namespace velorin {

namespace {

// The turn that undoes ApplyExifOrientation's: the thumbnail is stored as the main image is.
int StoredOrientation(int orientation)
{
    return orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
}

bool IsThumbnailStructure(uint16_t tag)
{
    switch (tag) {
    case 254: case 256: case 257: case 258: case 259: case 262: case 273: case 277: case 278: case 279:
    case 282: case 283: case 284: case 296: case 513: case 514: case 530: return true;
    default: return false;
    }
}

// IFD1 as the source had it, with its data moved along.
bool AddSourceThumbnail(TIfdWriter& w, uint32_t ifd0, const TExifSourceIfds& source)
{
    std::vector<uint32_t> at;
    for (const auto& chunk : source.thumbnailChunks) at.push_back(w.PutData(chunk.data(), chunk.size()));
    std::vector<TIfdEntry> entries;
    for (const TExifEntry& e : source.ifd1) {
        if ((e.tag == 513 || e.tag == 273) && !at.empty()) {
            if (e.tag == 513) entries.push_back(w.Long(513, at[0]));
            else {
                std::vector<uint8_t> offsets(4 * at.size());
                for (size_t i = 0; i < at.size(); ++i) Store32(offsets.data() + 4 * i, at[i], w.Order());
                entries.push_back(w.Put(273, ttLong, static_cast<uint32_t>(at.size()), offsets.data(), offsets.size()));
            }
            continue;
        }
        entries.push_back(CopiedEntry(w, e));
    }
    if (entries.empty()) return false;
    w.Link(ifd0, w.WriteIfd(entries));
    return true;
}

// A new JPEG thumbnail with the entries the standard asks of IFD1, and the source's other entries.
void AddNewThumbnail(TIfdWriter& w, uint32_t ifd0, TImageBuffer& upright, int orientation, const TExifSourceIfds& source,
                     const IExifThumbnailCodec& codec)
{
    TImageBuffer stored;
    stored.Assign(upright);
    ApplyExifOrientation(stored, StoredOrientation(orientation));
    std::vector<uint8_t> jpeg;
    if (!codec.Encode(stored, jpeg)) return;
    std::vector<TIfdEntry> entries;
    for (const TExifEntry& e : source.ifd1)
        if (!IsThumbnailStructure(e.tag)) entries.push_back(CopiedEntry(w, e));
    static const double kDpi = 72;
    for (uint16_t tag : {282, 283, 296}) {
        if (const TExifEntry* had = FindTag(source.ifd1, tag)) entries.push_back(CopiedEntry(w, *had));
        else entries.push_back(tag == 296 ? w.Short(296, 2) : RationalsEntry(w, tag, &kDpi, 1, false));
    }
    entries.push_back(w.Short(259, 6));
    entries.push_back(w.Long(513, w.PutData(jpeg.data(), jpeg.size())));
    entries.push_back(w.Long(514, static_cast<uint32_t>(jpeg.size())));
    w.Link(ifd0, w.WriteIfd(entries));
}

}  // namespace

int32_t MeasureJpegStream(TStream& stream)
{
    const int64_t start = stream.Position();
    TBufferedReadStream in(stream, 8192);
    auto byte = [&](int& v) {
        uint8_t b;
        if (in.Read(&b, 1) != 1) return false;
        v = b;
        return true;
    };
    for (;;) {
        int b, m;
        if (!byte(b)) break;
        if (b != 0xFF) continue;
        if (!byte(m)) break;
        if (m == 0xD9) break;
        if ((m >= 0xC0 && m <= 0xCF) || (m >= 0xDA && m <= 0xFE)) {
            int hi, lo;
            if (!byte(hi) || !byte(lo)) break;
            const int L = hi << 8 | lo;
            if (L > 2) in.SetPosition(in.Position() + (L - 2));
            if (in.Position() > stream.Size()) break;
        }
    }
    const int64_t end = std::min(in.Position(), stream.Size());
    stream.SetPosition(start);
    return static_cast<int32_t>(std::min<int64_t>(end - start, std::numeric_limits<int32_t>::max()));
}

bool DecodeThumbnail(const TIfdReader& r, const std::vector<TIfdEntry>& ifd1, const IExifThumbnailCodec& codec,
                     TImageBuffer& thumbnail)
{
    int32_t compression = 6;
    if (const TIfdEntry* c = FindTag(ifd1, 259)) ReadExifInteger(r, *c, compression);
    if (compression == 1) return false;  // uncompressed strips need a general TIFF reader
    uint32_t start = 0;
    if (const TIfdEntry* j = FindTag(ifd1, 513)) start = r.U32(*j);
    if (start == 0)
        if (const TIfdEntry* s = FindTag(ifd1, 273)) {
            ByteView offsets;
            if (r.Value(*s, s->type == ttShort ? 2 : 4, offsets) && s->count > 0)
                start = s->type == ttShort ? Load16(offsets.Data(), r.Order()) : Load32(offsets.Data(), r.Order());
        }
    const ByteView block = r.Bytes();
    if (start == 0 || start >= block.Size()) return false;
    TMemoryStream rest(std::vector<uint8_t>(block.Data() + start, block.Data() + block.Size()));
    const int32_t length = MeasureJpegStream(rest);
    if (length <= 0 || static_cast<uint64_t>(start) + static_cast<uint64_t>(length) > block.Size()) return false;
    return codec.Decode(block.Data() + start, static_cast<size_t>(length), thumbnail);
}

std::vector<std::vector<uint8_t>> ThumbnailChunks(const TIfdReader& r, const std::vector<TIfdEntry>& ifd1)
{
    const ByteView block = r.Bytes();
    std::vector<std::vector<uint8_t>> chunks;
    auto numbers = [&](const TIfdEntry& e, std::vector<uint32_t>& out) {
        ByteView value;
        if ((e.type != ttShort && e.type != ttLong) || e.count > 4096 || !r.Value(e, value)) return false;
        for (uint32_t i = 0; i < e.count; ++i)
            out.push_back(e.type == ttShort ? Load16(value.Data() + 2 * i, r.Order()) : Load32(value.Data() + 4 * i, r.Order()));
        return true;
    };
    const TIfdEntry* jpeg = FindTag(ifd1, 513);
    const TIfdEntry* length = FindTag(ifd1, 514);
    if (jpeg && length) {
        const uint32_t at = r.U32(*jpeg);
        if (at >= kTiffHeaderSize && at < block.Size()) {
            const size_t n = std::min<size_t>(r.U32(*length), block.Size() - at);
            chunks.emplace_back(block.Data() + at, block.Data() + at + n);
        }
        return chunks;
    }
    const TIfdEntry* strips = FindTag(ifd1, 273);
    const TIfdEntry* counts = FindTag(ifd1, 279);
    std::vector<uint32_t> offsets, sizes;
    if (!strips || !counts || !numbers(*strips, offsets) || !numbers(*counts, sizes) || offsets.size() != sizes.size())
        return chunks;
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] < kTiffHeaderSize || !block.Has(offsets[i], sizes[i])) return {};
        chunks.emplace_back(block.Data() + offsets[i], block.Data() + offsets[i] + sizes[i]);
    }
    return chunks;
}

uint64_t PictureChecksum(TImageBuffer* image)
{
    if (!image || image->IsEmpty()) return 0;
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(static_cast<uint64_t>(image->Width()));
    mix(static_cast<uint64_t>(image->Height()));
    mix(static_cast<uint64_t>(image->PixelFormat()));
    const int bpp = BytesPerPixelOf(image->PixelFormat());
    const size_t rowBytes = bpp > 0 ? static_cast<size_t>(bpp) * image->Width() : static_cast<size_t>(image->RowLength());
    for (int32_t y = 0; y < image->Height(); ++y) {
        const uint8_t* row = image->Row(y);
        for (size_t i = 0; i < rowBytes; ++i) mix(row[i]);
    }
    return h | 1;  // 0 stands for no picture
}

void AddThumbnail(TIfdWriter& w, uint32_t ifd0, TIOParams& params, const IExifThumbnailCodec& codec)
{
    const TExifSourceIfds& source = params.ExifSourceIfds;
    TImageBuffer* thumbnail = params.ExifThumbnail.get();
    const bool unchanged = source.hasIfd1 && params.TiffOrientation == source.orientation &&
                           PictureChecksum(thumbnail) == source.thumbnailChecksum;
    if (unchanged && AddSourceThumbnail(w, ifd0, source)) return;
    if (thumbnail && !thumbnail->IsEmpty()) AddNewThumbnail(w, ifd0, *thumbnail, params.TiffOrientation, source, codec);
}

}  // namespace velorin
