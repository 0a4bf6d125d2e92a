#pragma once
// Writes a TIFF structure in one byte order: the 8-byte header, then values and IFDs in the order
// they are put, each value too long for its entry and each IFD at an even position.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imageio/io/ByteView.h"
#include "imageio/metadata/tiff/IfdEntry.h"

namespace velorin {

class TIfdWriter {
public:
    explicit TIfdWriter(ByteOrder order) : order_(order), bytes_(kHeaderSize, 0) {}

    ByteOrder Order() const { return order_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    uint32_t Position() const { return static_cast<uint32_t>(bytes_.size()); }

    void AlignEven();
    // Bytes at the current position, as they are.
    void Append(const void* data, size_t size);
    // Bytes at the next even position; returns that position.
    uint32_t PutData(const void* data, size_t size);

    // An entry whose value stands in its field when it fits, else at the next even position.
    TIfdEntry Put(uint16_t tag, uint16_t type, uint32_t count, const void* data, size_t size);
    TIfdEntry Short(uint16_t tag, uint16_t value) const;
    TIfdEntry Long(uint16_t tag, uint32_t value) const;

    // The IFD at the next even position, its entries sorted by tag (equal tags in the order given)
    // and a next-IFD link of 0; returns its position.
    uint32_t WriteIfd(std::vector<TIfdEntry> entries);
    // Points the next-IFD link of the IFD at `ifd` to `next`.
    void Link(uint32_t ifd, uint32_t next);
    // Fills in the header: the byte-order mark, 42 and the first IFD's position.
    void Header(uint32_t firstIfd);

private:
    static constexpr size_t kHeaderSize = 8;
    ByteOrder order_;
    std::vector<uint8_t> bytes_;
};

}  // namespace velorin
