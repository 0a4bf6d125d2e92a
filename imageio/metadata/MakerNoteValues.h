#pragma once
// The values of a maker note as a reader finds them: each entry of its first IFD and of the nested
// IFDs it points to, with the bytes its value holds, and for a preview the bytes it points to.
// A moved note must read back the same values as its source before it is written.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imageio/io/ByteView.h"
#include "imageio/metadata/tiff/IfdReader.h"

namespace velorin {

struct TExifMakerNoteDeviceInfo;

struct TMakerNoteValue {
    uint16_t tag = 0, type = 0;
    uint32_t count = 0;
    uint8_t depth = 0;      // 0: the first IFD
    bool readable = false;  // the value lies inside the TIFF structure (positions: what they point to)
    std::vector<uint8_t> bytes;
    bool operator==(const TMakerNoteValue&) const = default;
};

// `tiff` is the whole EXIF TIFF structure, the note (with what it carries) its bytes from `noteAt`
// to `noteEnd`, its first IFD stands at `ifdAt` of it, and the positions of its values count from
// `valueBase` of it. A nested IFD whose values do not all lie in the note counts them from
// elsewhere: they are not taken for values to keep.
std::vector<TMakerNoteValue> ReadMakerNoteValues(ByteView tiff, ByteOrder order, size_t noteAt, size_t noteEnd,
                                                 size_t ifdAt, int64_t valueBase, const TExifMakerNoteDeviceInfo& layout);
// Whether `moved` gives every value the source could be read for, unchanged.
bool SameMakerNoteValues(const std::vector<TMakerNoteValue>& source, const std::vector<TMakerNoteValue>& moved);

}  // namespace velorin
