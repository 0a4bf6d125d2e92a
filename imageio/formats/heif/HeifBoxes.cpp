#include "imageio/formats/heif/HeifBoxes.h"

#include <cstring>
#include <vector>

namespace velorin {

namespace {

struct Box {
    char type[5] = {};
    size_t start = 0;    // of the payload
    size_t size = 0;     // of the payload
};

// The box at `at` within [at, end): false when its header or its declared size does not fit.
bool ReadBox(ByteView file, size_t at, size_t end, Box& box)
{
    uint32_t size32;
    if (!file.U32BE(at, size32) || !file.Has(at + 4, 4) || at + 8 > end) return false;
    std::memcpy(box.type, file.Data() + at + 4, 4);
    uint64_t size = size32;
    size_t header = 8;
    if (size32 == 1) {
        uint32_t hi, lo;
        if (!file.U32BE(at + 8, hi) || !file.U32BE(at + 12, lo) || at + 16 > end) return false;
        size = static_cast<uint64_t>(hi) << 32 | lo;
        header = 16;
    } else if (size32 == 0) {
        size = end - at;
    }
    if (size < header || size > end - at) return false;
    box.start = at + header;
    box.size = static_cast<size_t>(size) - header;
    return true;
}

// The child boxes of [start, start + size); false when one does not fit.
bool Children(ByteView file, size_t start, size_t size, std::vector<Box>& boxes)
{
    const size_t end = start + size;
    for (size_t at = start; at < end;) {
        Box box;
        if (!ReadBox(file, at, end, box)) return false;
        boxes.push_back(box);
        at = box.start + box.size;
    }
    return true;
}

bool Is(const Box& box, const char* type) { return std::memcmp(box.type, type, 4) == 0; }

// Whether `count` entries of at least `each` bytes fit into `available` bytes.
bool CountFits(uint64_t count, size_t each, size_t available) { return count <= available / each; }

struct MetaScan {
    uint32_t primary = 0;
    bool hasPrimary = false;
    std::vector<Box> properties;  // ipco's, in order: property index 1 is the first
    std::vector<uint32_t> primaryProperties;
};

bool ScanPitm(ByteView file, const Box& box, MetaScan& scan)
{
    uint8_t version;
    if (!file.U8(box.start, version)) return false;
    if (version == 0) {
        uint16_t id;
        if (!file.U16BE(box.start + 4, id) || box.size < 6) return false;
        scan.primary = id;
    } else if (!file.U32BE(box.start + 4, scan.primary) || box.size < 8) {
        return false;
    }
    scan.hasPrimary = true;
    return true;
}

bool ScanIinf(ByteView file, const Box& box, uint32_t& items)
{
    uint8_t version;
    if (!file.U8(box.start, version)) return false;
    size_t header = 6;
    if (version == 0) {
        uint16_t n;
        if (!file.U16BE(box.start + 4, n)) return false;
        items = n;
    } else {
        if (!file.U32BE(box.start + 4, items)) return false;
        header = 8;
    }
    // Each entry is an infe box: a header and a version at least.
    return box.size >= header && CountFits(items, 12, box.size - header);
}

bool ScanIloc(ByteView file, const Box& box)
{
    uint8_t version, sizes, more;
    if (!file.U8(box.start, version) || !file.U8(box.start + 4, sizes) || !file.U8(box.start + 5, more)) return false;
    const size_t baseOffsetSize = more >> 4;
    uint32_t count;
    size_t header;
    if (version < 2) {
        uint16_t n;
        if (!file.U16BE(box.start + 6, n)) return false;
        count = n;
        header = 8;
    } else {
        if (!file.U32BE(box.start + 6, count)) return false;
        header = 10;
    }
    const size_t each = (version < 2 ? 2 : 4) + (version >= 1 ? 2 : 0) + 2 + baseOffsetSize + 2;
    return box.size >= header && CountFits(count, each, box.size - header);
}

bool ScanIpma(ByteView file, const Box& box, MetaScan& scan)
{
    uint8_t version, flags3;
    uint32_t count;
    if (!file.U8(box.start, version) || !file.U8(box.start + 3, flags3) || !file.U32BE(box.start + 4, count))
        return false;
    const size_t end = box.start + box.size;
    if (box.size < 8 || !CountFits(count, version < 1 ? 3 : 5, box.size - 8)) return false;
    const bool wide = flags3 & 1;
    size_t at = box.start + 8;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id;
        if (version < 1) {
            uint16_t id16;
            if (!file.U16BE(at, id16)) return false;
            id = id16;
            at += 2;
        } else {
            if (!file.U32BE(at, id)) return false;
            at += 4;
        }
        uint8_t associations;
        if (!file.U8(at, associations) || at >= end) return false;
        ++at;
        const size_t each = wide ? 2 : 1;
        if (at > end || !CountFits(associations, each, end - at)) return false;
        for (uint8_t a = 0; a < associations; ++a, at += each) {
            uint32_t index;
            if (wide) {
                uint16_t v;
                if (!file.U16BE(at, v)) return false;
                index = v & 0x7FFF;
            } else {
                uint8_t v;
                if (!file.U8(at, v)) return false;
                index = v & 0x7F;
            }
            if (scan.hasPrimary && id == scan.primary) scan.primaryProperties.push_back(index);
        }
    }
    return true;
}

bool ScanIprp(ByteView file, const Box& iprp, MetaScan& scan)
{
    std::vector<Box> children;
    if (!Children(file, iprp.start, iprp.size, children)) return false;
    for (const Box& child : children)
        if (Is(child, "ipco") && !Children(file, child.start, child.size, scan.properties)) return false;
    for (const Box& child : children)
        if (Is(child, "ipma") && !ScanIpma(file, child, scan)) return false;
    return true;
}

std::vector<THeifTransform> PrimaryTransforms(ByteView file, const MetaScan& scan)
{
    std::vector<THeifTransform> transforms;
    for (uint32_t index : scan.primaryProperties) {
        if (index == 0 || index > scan.properties.size()) continue;
        const Box& property = scan.properties[index - 1];
        // The property lies within the file: its box was walked before.
        const ByteView payload(file.Data() + property.start, property.size);
        THeifTransform t;
        uint8_t value;
        if (Is(property, "irot") && payload.U8(0, value)) {
            t.Kind = THeifTransform::TKind::Rotate;
            t.QuarterTurns = value & 3;
        } else if (Is(property, "imir") && payload.U8(0, value)) {
            t.Kind = THeifTransform::TKind::Mirror;
            t.Axis = value & 1;
        } else if (Is(property, "clap") && payload.Has(0, 32)) {
            t.Kind = THeifTransform::TKind::Crop;
            for (int i = 0; i < 8; ++i) {
                uint32_t v = 0;
                payload.U32BE(static_cast<size_t>(i) * 4, v);
                // Widths, heights and denominators are unsigned; the two offsets' numerators signed.
                t.Clap[i] = (i == 4 || i == 6) ? static_cast<int64_t>(static_cast<int32_t>(v)) : static_cast<int64_t>(v);
            }
        } else {
            continue;
        }
        transforms.push_back(t);
    }
    return transforms;
}

bool Turns(const std::vector<THeifTransform>& transforms)
{
    for (const THeifTransform& t : transforms)
        if (t.Kind == THeifTransform::TKind::Mirror ||
            (t.Kind == THeifTransform::TKind::Rotate && t.QuarterTurns != 0))
            return true;
    return false;
}

}  // namespace

THeifBoxes ScanHeifBoxes(ByteView file)
{
    THeifBoxes result;
    std::vector<Box> top;
    if (!Children(file, 0, file.Size(), top) || top.empty() || !Is(top[0], "ftyp")) return result;
    const Box* meta = nullptr;
    for (const Box& box : top)
        if (Is(box, "meta")) meta = &box;
    if (!meta || meta->size < 4) return result;
    std::vector<Box> children;
    if (!Children(file, meta->start + 4, meta->size - 4, children)) return result;
    MetaScan scan;
    for (const Box& box : children)
        if (Is(box, "pitm") && !ScanPitm(file, box, scan)) return result;
    for (const Box& box : children) {
        if (Is(box, "iinf") && !ScanIinf(file, box, result.items)) return result;
        if (Is(box, "iloc") && !ScanIloc(file, box)) return result;
        if (Is(box, "iprp") && !ScanIprp(file, box, scan)) return result;
    }
    result.primaryTransforms = PrimaryTransforms(file, scan);
    result.primaryTransformed = Turns(result.primaryTransforms);
    result.valid = scan.hasPrimary;
    return result;
}

}  // namespace velorin
