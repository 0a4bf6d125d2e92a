#include "imageio/metadata/FlirGps.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imageio/io/ByteView.h"

namespace velorin {

namespace {

// "FLIR", a zero, a one, the segment's number and the last segment's number.
constexpr uint8_t kFlirSignature[5] = {'F', 'L', 'I', 'R', 0};
constexpr size_t kFlirHeader = 8;
constexpr uint16_t kGpsRecord = 0x2B;
constexpr size_t kDirectoryEntry = 32;

bool IsFlirSegment(const TMarkerList& markers, int32_t i)
{
    return markers.Code(i) == 0xE1 && markers.Size(i) > kFlirHeader && std::memcmp(markers.Data(i), kFlirSignature, 5) == 0;
}

}  // namespace

bool RemoveFlirGpsRecord(TMarkerList& markers)
{
    // The FFF structure is the segments' data after their headers, in the file's order.
    std::vector<int32_t> segments;
    std::vector<uint8_t> fff;
    for (int32_t i = 0; i < markers.Count(); ++i) {
        if (!IsFlirSegment(markers, i)) continue;
        segments.push_back(i);
        fff.insert(fff.end(), markers.Data(i) + kFlirHeader, markers.Data(i) + markers.Size(i));
    }
    const ByteView view(fff.data(), fff.size());
    if (segments.empty() || !view.Equals(0, "FFF", 4)) return false;
    // The version tells the byte order: 100 to 199 read big-endian.
    uint32_t version = 0;
    if (!view.U32BE(0x14, version)) return false;
    const ByteOrder order = version >= 100 && version < 200 ? ByteOrder::Big : ByteOrder::Little;
    uint32_t directory = 0, entries = 0;
    if (!view.U32(0x18, order, directory) || !view.U32(0x1C, order, entries)) return false;
    bool changed = false;
    for (uint32_t k = 0; k < entries; ++k) {
        const size_t at = directory + static_cast<size_t>(k) * kDirectoryEntry;
        uint16_t type = 0;
        uint32_t offset = 0, length = 0;
        if (!view.Has(at, kDirectoryEntry) || !view.U16(at, order, type)) break;
        if (type != kGpsRecord) continue;
        fff[at] = fff[at + 1] = 0;  // an empty entry
        if (view.U32(at + 12, order, offset) && view.U32(at + 16, order, length) && view.Has(offset, length))
            std::fill(fff.begin() + offset, fff.begin() + offset + length, uint8_t{0});
        changed = true;
    }
    if (!changed) return false;
    size_t from = 0;
    for (const int32_t i : segments) {
        std::vector<uint8_t> payload(markers.Data(i), markers.Data(i) + kFlirHeader);
        const size_t size = markers.Size(i) - kFlirHeader;
        payload.insert(payload.end(), fff.begin() + static_cast<std::ptrdiff_t>(from), fff.begin() + static_cast<std::ptrdiff_t>(from + size));
        from += size;
        markers.Replace(i, 0xE1, static_cast<uint16_t>(payload.size()), payload.data());
    }
    return true;
}

}  // namespace velorin
