#include "imageio/TagsHandler.h"

#include <algorithm>
#include <cstring>

#include "imageio/ByteView.h"

namespace velorin {

namespace {

uint16_t Get16(const uint8_t* p, bool little) { return little ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]); }
uint32_t Get32(const uint8_t* p, bool little)
{
    return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                  : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
void Put16(uint8_t* p, uint16_t v, bool little)
{
    if (little) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
    else { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
}
void Put32(uint8_t* p, uint32_t v, bool little)
{
    for (int i = 0; i < 4; ++i) p[little ? i : 3 - i] = uint8_t(v >> (8 * i));
}

// Multi-byte elements of a value change order with the entry; the type says how wide they are.
void SwapValueBytes(uint8_t* data, uint32_t length, uint16_t type, bool fromLittle, bool toLittle)
{
    if (fromLittle == toLittle) return;
    uint32_t width = TTagsHandler::TypeSize(type);
    if (type == 5 || type == 10) width = 4;  // rationals are two 32-bit numbers
    if (width <= 1) return;
    for (uint32_t i = 0; i + width <= length; i += width)
        for (uint32_t a = 0, b = width - 1; a < b; ++a, --b) std::swap(data[i + a], data[i + b]);
}

TExifMakerNoteDeviceInfo Layout(const char* header, size_t length, uint8_t base, uint8_t extra, uint8_t order,
                                std::vector<uint16_t> subIfdTags = {})
{
    TExifMakerNoteDeviceInfo info;
    info.subIfdTags = std::move(subIfdTags);
    info.header.assign(header, length);
    info.offsetBase = base;
    info.extraHeader = extra;
    info.byteOrder = order;
    return info;
}

}  // namespace

const std::vector<TExifMakerNoteDeviceInfo>& KnownMakerNoteLayouts()
{
    static const std::vector<TExifMakerNoteDeviceInfo> layouts = {
        Layout("SONY CAM \0\0\0", 12, 0, 0, 0),
        Layout("SONY DSC \0\0\0", 12, 0, 0, 0),
        Layout("Nikon\0\x02\x10\0\0", 10, 1, 1, 1, {0x0011}),  // PreviewIFD
        Layout("QVC\0\0\0", 6, 0, 0, 3),
        Layout("EPSON\0\x01\0", 8, 0, 0, 0),
        Layout("Nikon\0\x01\0", 8, 0, 0, 0),
        Layout("Panasonic\0\0\0", 12, 0, 0, 0),
        Layout("FUJIFILM", 8, 1, 2, 2),
    };
    return layouts;
}

uint32_t TTagsHandler::TypeSize(uint16_t type)
{
    switch (type) {
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: case 12: return 8;
    default: return 1;
    }
}

void TTagsHandler::Clear()
{
    raw_.clear();
    layout_ = TExifMakerNoteDeviceInfo{};
    ifd_.clear();
    entries_.clear();
}

void TTagsHandler::CopyFrom(const TTagsHandler& other)
{
    if (&other == this) return;
    Clear();
    ifd_ = other.ifd_;
    ReadEntryTable();
    raw_ = other.raw_;
    layout_ = other.layout_;
}

void TTagsHandler::ReadEntryTable()
{
    entries_.clear();
    if (ifd_.size() < 2) return;
    const uint16_t n = Get16(ifd_.data(), true);
    for (uint32_t i = 0; i < n && 2 + 12 * (i + 1) <= ifd_.size(); ++i) {
        const uint8_t* e = ifd_.data() + 2 + 12 * i;
        entries_.push_back({Get16(e, true), Get16(e + 2, true), Get32(e + 4, true), Get32(e + 8, true)});
    }
}

void TTagsHandler::ParseMakerNote(TStream& stream, uint32_t size, bool littleEndian)
{
    Clear();
    const int64_t p0 = stream.Position();
    raw_.resize(size);
    if (stream.Read(raw_.data(), size) != size || size <= 1) {
        Clear();
        return;
    }
    const ByteView note(raw_.data(), raw_.size());
    layout_ = TExifMakerNoteDeviceInfo{};
    for (const auto& known : KnownMakerNoteLayouts()) {
        const size_t n = std::min<size_t>(size, known.header.size());
        if (std::memcmp(raw_.data(), known.header.data(), n) == 0) {
            layout_ = known;
            break;
        }
    }
    int64_t p = static_cast<int64_t>(layout_.header.size());
    int64_t base = 0;
    if (layout_.extraHeader == 1) {
        base = p;
        if (!note.Has(static_cast<size_t>(p), 8)) return Clear();
        std::memcpy(layout_.tiffHeader, raw_.data() + p, 8);
        p += 8;
    } else if (layout_.extraHeader == 2) {
        if (!note.Has(static_cast<size_t>(p), 4)) return Clear();
        const uint32_t o = Get32(raw_.data() + p, true);
        p = p + static_cast<int64_t>(o) - 8;
    }
    bool little = littleEndian;
    if (layout_.byteOrder == 1) little = layout_.tiffHeader[0] == 'I' && layout_.tiffHeader[1] == 'I';
    else if (layout_.byteOrder == 2) little = true;
    else if (layout_.byteOrder == 3) little = false;

    if (p < 0 || !note.Has(static_cast<size_t>(p), 2)) return Clear();
    const uint16_t n = Get16(raw_.data() + p, little);
    p += 2;
    if (n > 256 || size < static_cast<uint32_t>(n) * 12 || !note.Has(static_cast<size_t>(p), 12u * n)) return Clear();

    uint16_t kept = 0;
    for (uint16_t i = 0; i < n; ++i) {
        const uint16_t tag = Get16(raw_.data() + p + 12 * i, little);
        kept += std::find(layout_.subIfdTags.begin(), layout_.subIfdTags.end(), tag) == layout_.subIfdTags.end();
    }
    ifd_.assign(2 + 12 * static_cast<size_t>(kept), 0);
    Put16(ifd_.data(), kept, true);
    for (uint16_t i = 0, slotIndex = 0; i < n; ++i, p += 12) {
        const uint8_t* e = raw_.data() + p;
        Entry entry{Get16(e, little), Get16(e + 2, little), Get32(e + 4, little), 0};
        if (std::find(layout_.subIfdTags.begin(), layout_.subIfdTags.end(), entry.tag) != layout_.subIfdTags.end())
            continue;
        const uint16_t slot_i = slotIndex++;
        const uint64_t length = static_cast<uint64_t>(TypeSize(entry.type)) * entry.count;
        if (length > 4) {
            const uint32_t value = Get32(e + 8, little);
            const int64_t s = layout_.offsetBase == 0 ? static_cast<int64_t>(value) - p0
                                                      : static_cast<int64_t>(value) + base;
            if (s >= 0 && note.Has(static_cast<size_t>(s), static_cast<size_t>(length))) {
                const size_t at = ifd_.size();
                ifd_.insert(ifd_.end(), raw_.begin() + s, raw_.begin() + s + static_cast<int64_t>(length));
                SwapValueBytes(ifd_.data() + at, static_cast<uint32_t>(length), entry.type, little, true);
                entry.value = static_cast<uint32_t>(at);
            } else {
                entry.count = 0;
                entry.value = 0;
            }
        } else {
            // In-line values stay left-aligned; elements are brought to the host's order.
            uint8_t field[4];
            std::memcpy(field, e + 8, 4);
            SwapValueBytes(field, static_cast<uint32_t>(length), entry.type, little, true);
            entry.value = Get32(field, true);
        }
        uint8_t* slot = ifd_.data() + 2 + 12 * slot_i;
        Put16(slot, entry.tag, true);
        Put16(slot + 2, entry.type, true);
        Put32(slot + 4, entry.count, true);
        Put32(slot + 8, entry.value, true);
    }
    ReadEntryTable();
}

int32_t TTagsHandler::WriteMakerNote(TStream& stream) const
{
    const int64_t start = stream.Position();
    std::vector<uint8_t> out(layout_.header.begin(), layout_.header.end());
    bool little = true;
    if (layout_.extraHeader == 1) little = layout_.tiffHeader[0] == 'I' && layout_.tiffHeader[1] == 'I';
    else if (layout_.byteOrder == 3) little = false;
    size_t offsetOrigin = 0;  // where value offsets count from, inside `out`
    if (layout_.extraHeader == 1) {
        offsetOrigin = out.size();
        uint8_t tiff[8];
        std::memcpy(tiff, layout_.tiffHeader, 8);
        Put32(tiff + 4, 8, little);
        out.insert(out.end(), tiff, tiff + 8);
    } else if (layout_.extraHeader == 2) {
        uint8_t o[4];
        Put32(o, static_cast<uint32_t>(layout_.header.size() + 4), true);
        out.insert(out.end(), o, o + 4);
    }
    const uint16_t n = static_cast<uint16_t>(entries_.size());
    const size_t ifdAt = out.size();
    out.resize(ifdAt + 2 + 12 * static_cast<size_t>(n) + 4, 0);
    Put16(out.data() + ifdAt, n, little);
    for (uint16_t i = 0; i < n; ++i) {
        Entry e = entries_[i];
        const uint64_t length = static_cast<uint64_t>(TypeSize(e.type)) * e.count;
        uint8_t field[4] = {};
        if (length > 4) {
            const size_t dataAt = out.size();
            if (static_cast<uint64_t>(e.value) + length <= ifd_.size()) {
                out.insert(out.end(), ifd_.begin() + e.value, ifd_.begin() + e.value + static_cast<int64_t>(length));
                SwapValueBytes(out.data() + dataAt, static_cast<uint32_t>(length), e.type, true, little);
            } else {
                out.resize(dataAt + static_cast<size_t>(length), 0);
            }
            if (out.size() % 2) out.push_back(0);
            uint32_t position;
            if (layout_.extraHeader == 1) position = static_cast<uint32_t>(dataAt - offsetOrigin);
            else if (layout_.extraHeader == 2 || layout_.offsetBase == 1) position = static_cast<uint32_t>(dataAt);
            else position = static_cast<uint32_t>(start + static_cast<int64_t>(dataAt));
            Put32(field, position, little);
        } else {
            Put32(field, e.value, true);
            SwapValueBytes(field, static_cast<uint32_t>(length), e.type, true, little);
        }
        uint8_t* slot = out.data() + ifdAt + 2 + 12 * i;
        Put16(slot, e.tag, little);
        Put16(slot + 2, e.type, little);
        Put32(slot + 4, e.count, little);
        std::memcpy(slot + 8, field, 4);
    }
    if (out.size() > 65000) return 0;
    stream.Write(out.data(), out.size());
    return static_cast<int32_t>(out.size());
}

}  // namespace velorin
