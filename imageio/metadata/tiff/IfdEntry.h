#pragma once
// One entry of a TIFF image file directory (IFD) as it stands in the file, and the sizes of the
// TIFF value types. Shared by the IFD reader and writer.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velorin {

enum TTiffType : uint16_t {
    ttByte = 1, ttAscii = 2, ttShort = 3, ttLong = 4, ttRational = 5, ttSByte = 6, ttUndefined = 7,
    ttSShort = 8, ttSLong = 9, ttSRational = 10, ttFloat = 11, ttDouble = 12, ttIfd = 13
};

// Bytes per element; 1 for a type this reader does not know.
inline uint32_t TiffTypeSize(uint16_t type)
{
    switch (type) {
    case ttShort: case ttSShort: return 2;
    case ttLong: case ttSLong: case ttFloat: case ttIfd: return 4;
    case ttRational: case ttSRational: case ttDouble: return 8;
    default: return 1;
    }
}

// The twelve types of the TIFF and EXIF standards.
inline bool IsTiffType(uint16_t type) { return type >= ttByte && type <= ttDouble; }

struct TIfdEntry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint8_t field[4] = {};  // the value, or its position, in the structure's byte order
    size_t at = 0;          // where the entry stands in the bytes it was read from

    uint64_t Length() const { return uint64_t{TiffTypeSize(type)} * count; }
};

// The first entry with the tag, or null. For read entries and for entries kept with their values.
template <class Entry>
const Entry* FindTag(const std::vector<Entry>& entries, uint16_t tag)
{
    for (const Entry& e : entries)
        if (e.tag == tag) return &e;
    return nullptr;
}

}  // namespace velorin
