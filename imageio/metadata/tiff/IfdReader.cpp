#include "imageio/metadata/tiff/IfdReader.h"

#include <algorithm>
#include <cstring>

namespace velorin {

namespace {
constexpr size_t kEntrySize = 12;
}

bool ReadByteOrderMark(ByteView bytes, size_t at, ByteOrder& order)
{
    if (bytes.Equals(at, "II", 2)) order = ByteOrder::Little;
    else if (bytes.Equals(at, "MM", 2)) order = ByteOrder::Big;
    else return false;
    return true;
}

bool ReadTiffHeader(ByteView bytes, size_t at, TTiffHeader& header)
{
    return ReadByteOrderMark(bytes, at, header.order) && bytes.U16(at + 2, header.order, header.magic) &&
           bytes.U32(at + 4, header.order, header.firstIfd);
}

bool TIfdReader::Count(size_t at, uint16_t& count) const
{
    return at >= headerSize_ && bytes_.U16(at, order_, count);
}

std::vector<TIfdEntry> TIfdReader::Entries(size_t at, uint16_t maxEntries) const
{
    std::vector<TIfdEntry> entries;
    uint16_t n = 0;
    if (!Count(at, n) || n > maxEntries) return entries;
    for (size_t i = 0; i < n; ++i) {
        const size_t e = at + 2 + kEntrySize * i;
        if (!bytes_.Has(e, kEntrySize)) break;
        const uint8_t* p = bytes_.Data() + e;
        TIfdEntry entry;
        entry.tag = Load16(p, order_);
        entry.type = Load16(p + 2, order_);
        entry.count = Load32(p + 4, order_);
        std::memcpy(entry.field, p + 8, 4);
        entry.at = e;
        entries.push_back(entry);
    }
    return entries;
}

uint32_t TIfdReader::Next(size_t at) const
{
    uint16_t n = 0;
    uint32_t next = 0;
    if (!bytes_.U16(at, order_, n) || !bytes_.U32(at + 2 + kEntrySize * n, order_, next)) return 0;
    if (next == at || next < headerSize_ || next >= bytes_.Size()) return 0;
    return next;
}

std::vector<uint32_t> TIfdReader::Chain(uint32_t first, size_t maxIfds) const
{
    std::vector<uint32_t> chain;
    for (uint32_t at = first; at != 0 && chain.size() < maxIfds; at = Next(at)) {
        if (std::find(chain.begin(), chain.end(), at) != chain.end()) break;
        chain.push_back(at);
    }
    return chain;
}

bool TIfdReader::Value(const TIfdEntry& e, uint32_t elementSize, ByteView& value) const
{
    size_t length;
    if (!MulSize(elementSize, e.count, length)) return false;
    if (length <= 4) {
        value = ByteView(e.field, length);
        return true;
    }
    const uint32_t at = U32(e);
    if (!bytes_.Has(at, length)) return false;
    value = ByteView(bytes_.Data() + at, length);
    return true;
}

bool TIfdReader::Rational(const TIfdEntry& e, uint32_t index, uint32_t& numerator, uint32_t& denominator) const
{
    if (index >= e.count || (e.type != ttRational && e.type != ttSRational)) return false;
    const uint64_t at = uint64_t{U32(e)} + 8ull * index;
    if (at > bytes_.Size() || !bytes_.Has(static_cast<size_t>(at), 8)) return false;
    numerator = Load32(bytes_.Data() + at, order_);
    denominator = Load32(bytes_.Data() + at + 4, order_);
    return true;
}

}  // namespace velorin
