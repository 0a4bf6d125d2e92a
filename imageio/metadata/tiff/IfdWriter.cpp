#include "imageio/metadata/tiff/IfdWriter.h"

#include <algorithm>
#include <cstring>

namespace velorin {

void TIfdWriter::AlignEven()
{
    if (bytes_.size() % 2) bytes_.push_back(0);
}

void TIfdWriter::Append(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

uint32_t TIfdWriter::PutData(const void* data, size_t size)
{
    AlignEven();
    const uint32_t at = Position();
    Append(data, size);
    return at;
}

TIfdEntry TIfdWriter::Put(uint16_t tag, uint16_t type, uint32_t count, const void* data, size_t size)
{
    TIfdEntry e{tag, type, count};
    if (size <= 4) {
        if (size) std::memcpy(e.field, data, size);
    } else {
        Store32(e.field, PutData(data, size), order_);
    }
    return e;
}

TIfdEntry TIfdWriter::Short(uint16_t tag, uint16_t value) const
{
    TIfdEntry e{tag, ttShort, 1};
    Store16(e.field, value, order_);
    return e;
}

TIfdEntry TIfdWriter::Long(uint16_t tag, uint32_t value) const
{
    TIfdEntry e{tag, ttLong, 1};
    Store32(e.field, value, order_);
    return e;
}

uint32_t TIfdWriter::WriteIfd(std::vector<TIfdEntry> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const TIfdEntry& a, const TIfdEntry& b) { return a.tag < b.tag; });
    AlignEven();
    const uint32_t at = Position();
    bytes_.resize(bytes_.size() + 2 + 12 * entries.size() + 4, 0);
    Store16(bytes_.data() + at, static_cast<uint16_t>(entries.size()), order_);
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* e = bytes_.data() + at + 2 + 12 * i;
        Store16(e, entries[i].tag, order_);
        Store16(e + 2, entries[i].type, order_);
        Store32(e + 4, entries[i].count, order_);
        std::memcpy(e + 8, entries[i].field, 4);
    }
    return at;
}

void TIfdWriter::Link(uint32_t ifd, uint32_t next)
{
    const size_t link = ifd + 2 + 12 * static_cast<size_t>(Load16(bytes_.data() + ifd, order_));
    Store32(bytes_.data() + link, next, order_);
}

void TIfdWriter::Header(uint32_t firstIfd)
{
    bytes_[0] = bytes_[1] = order_ == ByteOrder::Little ? 'I' : 'M';
    Store16(bytes_.data() + 2, 42, order_);
    Store32(bytes_.data() + 4, firstIfd, order_);
}

}  // namespace velorin
