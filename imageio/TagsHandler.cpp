#include "imageio/TagsHandler.h"

#include <algorithm>
#include <cstring>

#include "imageio/ByteView.h"

namespace velorin {

namespace {

constexpr ByteOrder kNormalised = ByteOrder::Little;  // the kept IFD's order, whatever the note's

// Multi-byte elements of a value change order with the entry; the type says how wide they are.
void SwapValueBytes(uint8_t* data, uint32_t length, uint16_t type, ByteOrder from, ByteOrder to)
{
    if (from == to) return;
    uint32_t width = TTagsHandler::TypeSize(type);
    if (type == 5 || type == 10) width = 4;  // rationals are two 32-bit numbers
    if (width <= 1) return;
    for (uint32_t i = 0; i + width <= length; i += width)
        for (uint32_t a = 0, b = width - 1; a < b; ++a, --b) std::swap(data[i + a], data[i + b]);
}

ByteOrder TiffHeaderOrder(const TExifMakerNoteDeviceInfo& layout)
{
    return layout.tiffHeader[0] == 'I' && layout.tiffHeader[1] == 'I' ? ByteOrder::Little : ByteOrder::Big;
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
    const uint16_t n = Load16(ifd_.data(), kNormalised);
    for (uint32_t i = 0; i < n && 2 + 12 * (i + 1) <= ifd_.size(); ++i) {
        const uint8_t* e = ifd_.data() + 2 + 12 * i;
        entries_.push_back({Load16(e, kNormalised), Load16(e + 2, kNormalised), Load32(e + 4, kNormalised), Load32(e + 8, kNormalised)});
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
        const uint32_t o = Load32(raw_.data() + p, ByteOrder::Little);
        p = p + static_cast<int64_t>(o) - 8;
    }
    ByteOrder order = littleEndian ? ByteOrder::Little : ByteOrder::Big;
    if (layout_.byteOrder == 1) order = TiffHeaderOrder(layout_);
    else if (layout_.byteOrder == 2) order = ByteOrder::Little;
    else if (layout_.byteOrder == 3) order = ByteOrder::Big;

    if (p < 0 || !note.Has(static_cast<size_t>(p), 2)) return Clear();
    const uint16_t n = Load16(raw_.data() + p, order);
    p += 2;
    if (n > 256 || size < static_cast<uint32_t>(n) * 12 || !note.Has(static_cast<size_t>(p), 12u * n)) return Clear();

    uint16_t kept = 0;
    for (uint16_t i = 0; i < n; ++i) {
        const uint16_t tag = Load16(raw_.data() + p + 12 * i, order);
        kept += std::find(layout_.subIfdTags.begin(), layout_.subIfdTags.end(), tag) == layout_.subIfdTags.end();
    }
    ifd_.assign(2 + 12 * static_cast<size_t>(kept), 0);
    Store16(ifd_.data(), kept, kNormalised);
    for (uint16_t i = 0, slotIndex = 0; i < n; ++i, p += 12) {
        const uint8_t* e = raw_.data() + p;
        Entry entry{Load16(e, order), Load16(e + 2, order), Load32(e + 4, order), 0};
        if (std::find(layout_.subIfdTags.begin(), layout_.subIfdTags.end(), entry.tag) != layout_.subIfdTags.end())
            continue;
        const uint16_t slot_i = slotIndex++;
        const uint64_t length = static_cast<uint64_t>(TypeSize(entry.type)) * entry.count;
        if (length > 4) {
            const uint32_t value = Load32(e + 8, order);
            const int64_t s = layout_.offsetBase == 0 ? static_cast<int64_t>(value) - p0
                                                      : static_cast<int64_t>(value) + base;
            if (s >= 0 && note.Has(static_cast<size_t>(s), static_cast<size_t>(length))) {
                const size_t at = ifd_.size();
                ifd_.insert(ifd_.end(), raw_.begin() + s, raw_.begin() + s + static_cast<int64_t>(length));
                SwapValueBytes(ifd_.data() + at, static_cast<uint32_t>(length), entry.type, order, kNormalised);
                entry.value = static_cast<uint32_t>(at);
            } else {
                entry.count = 0;
                entry.value = 0;
            }
        } else {
            // In-line values stay left-aligned; elements are brought to the kept IFD's order.
            uint8_t field[4];
            std::memcpy(field, e + 8, 4);
            SwapValueBytes(field, static_cast<uint32_t>(length), entry.type, order, kNormalised);
            entry.value = Load32(field, kNormalised);
        }
        uint8_t* slot = ifd_.data() + 2 + 12 * slot_i;
        Store16(slot, entry.tag, kNormalised);
        Store16(slot + 2, entry.type, kNormalised);
        Store32(slot + 4, entry.count, kNormalised);
        Store32(slot + 8, entry.value, kNormalised);
    }
    ReadEntryTable();
}

int32_t TTagsHandler::WriteMakerNote(TStream& stream) const
{
    const int64_t start = stream.Position();
    std::vector<uint8_t> out(layout_.header.begin(), layout_.header.end());
    ByteOrder order = ByteOrder::Little;
    if (layout_.extraHeader == 1) order = TiffHeaderOrder(layout_);
    else if (layout_.byteOrder == 3) order = ByteOrder::Big;
    size_t offsetOrigin = 0;  // where value offsets count from, inside `out`
    if (layout_.extraHeader == 1) {
        offsetOrigin = out.size();
        uint8_t tiff[8];
        std::memcpy(tiff, layout_.tiffHeader, 8);
        Store32(tiff + 4, 8, order);
        out.insert(out.end(), tiff, tiff + 8);
    } else if (layout_.extraHeader == 2) {
        uint8_t o[4];
        Store32(o, static_cast<uint32_t>(layout_.header.size() + 4), ByteOrder::Little);
        out.insert(out.end(), o, o + 4);
    }
    const uint16_t n = static_cast<uint16_t>(entries_.size());
    const size_t ifdAt = out.size();
    out.resize(ifdAt + 2 + 12 * static_cast<size_t>(n) + 4, 0);
    Store16(out.data() + ifdAt, n, order);
    for (uint16_t i = 0; i < n; ++i) {
        Entry e = entries_[i];
        const uint64_t length = static_cast<uint64_t>(TypeSize(e.type)) * e.count;
        uint8_t field[4] = {};
        if (length > 4) {
            const size_t dataAt = out.size();
            if (static_cast<uint64_t>(e.value) + length <= ifd_.size()) {
                out.insert(out.end(), ifd_.begin() + e.value, ifd_.begin() + e.value + static_cast<int64_t>(length));
                SwapValueBytes(out.data() + dataAt, static_cast<uint32_t>(length), e.type, kNormalised, order);
            } else {
                out.resize(dataAt + static_cast<size_t>(length), 0);
            }
            if (out.size() % 2) out.push_back(0);
            uint32_t position;
            if (layout_.extraHeader == 1) position = static_cast<uint32_t>(dataAt - offsetOrigin);
            else if (layout_.extraHeader == 2 || layout_.offsetBase == 1) position = static_cast<uint32_t>(dataAt);
            else position = static_cast<uint32_t>(start + static_cast<int64_t>(dataAt));
            Store32(field, position, order);
        } else {
            Store32(field, e.value, kNormalised);
            SwapValueBytes(field, static_cast<uint32_t>(length), e.type, kNormalised, order);
        }
        uint8_t* slot = out.data() + ifdAt + 2 + 12 * i;
        Store16(slot, e.tag, order);
        Store16(slot + 2, e.type, order);
        Store32(slot + 4, e.count, order);
        std::memcpy(slot + 8, field, 4);
    }
    if (out.size() > 65000) return 0;
    stream.Write(out.data(), out.size());
    return static_cast<int32_t>(out.size());
}

}  // namespace velorin
