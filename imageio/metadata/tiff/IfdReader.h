#pragma once
// Reads TIFF image file directories (IFDs) from untrusted bytes in either byte order: every entry
// is decoded here, every position checked against the bytes. The EXIF block, the maker-note walker
// and the TIFF size probe all read their IFDs through it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imageio/io/ByteView.h"
#include "imageio/metadata/tiff/IfdEntry.h"

namespace velorin {

struct TTiffHeader {
    ByteOrder order = ByteOrder::Little;
    uint16_t magic = 0;  // 42 in a well-formed file
    uint32_t firstIfd = 0;
};
constexpr size_t kTiffHeaderSize = 8;

// "II" (little-endian) or "MM" (big-endian) at `at`.
bool ReadByteOrderMark(ByteView bytes, size_t at, ByteOrder& order);
// The mark, the magic number and the first IFD's position; false unless all 8 bytes are there.
bool ReadTiffHeader(ByteView bytes, size_t at, TTiffHeader& header);

class TIfdReader {
public:
    // Positions count from the start of `bytes`; none points below `headerSize` (the TIFF header's
    // 8 bytes when `bytes` is a whole TIFF structure, 0 for an IFD standing alone).
    TIfdReader(ByteView bytes, ByteOrder order, size_t headerSize = 0)
        : bytes_(bytes), order_(order), headerSize_(headerSize)
    {
    }

    ByteView Bytes() const { return bytes_; }
    ByteOrder Order() const { return order_; }

    // The entry count the IFD at `at` claims.
    bool Count(size_t at, uint16_t& count) const;
    // The entries of the IFD at `at` that lie wholly inside the bytes, in file order; none when
    // it claims more than `maxEntries`.
    std::vector<TIfdEntry> Entries(size_t at, uint16_t maxEntries = UINT16_MAX) const;
    // The IFD that the one at `at` links to; 0 when none, or when the link points at itself,
    // into the header or past the end.
    uint32_t Next(size_t at) const;
    // The IFD at `first` and those its links lead to, at most `maxIfds`; a link back to one
    // already read ends the chain.
    std::vector<uint32_t> Chain(uint32_t first, size_t maxIfds) const;

    // The value field's first number.
    uint16_t U16(const TIfdEntry& e) const { return Load16(e.field, order_); }
    uint32_t U32(const TIfdEntry& e) const { return Load32(e.field, order_); }
    // The value's bytes, `elementSize` × count of them: in the entry when they fit, else at the
    // position the field holds. False when they do not lie wholly inside.
    bool Value(const TIfdEntry& e, uint32_t elementSize, ByteView& value) const;
    bool Value(const TIfdEntry& e, ByteView& value) const { return Value(e, TiffTypeSize(e.type), value); }
    // Element `index` of a RATIONAL or SRATIONAL value, when that element lies inside.
    bool Rational(const TIfdEntry& e, uint32_t index, uint32_t& numerator, uint32_t& denominator) const;

private:
    ByteView bytes_;
    ByteOrder order_;
    size_t headerSize_;
};

}  // namespace velorin
