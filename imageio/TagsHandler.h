#pragma once
// A camera maker note kept as a normalised IFD so it can be written back with new offsets.
#include <cstdint>
#include <string>
#include <vector>

#include "imageio/Stream.h"

namespace velorin {

struct TExifMakerNoteDeviceInfo {
    std::string header;
    uint8_t offsetBase = 0;   // 0: from the EXIF TIFF start; 1: from inside the maker note
    uint8_t extraHeader = 0;  // 0: IFD follows; 1: an 8-byte TIFF header follows; 2: a 32-bit offset follows
    uint8_t tiffHeader[8] = {};
    uint8_t byteOrder = 0;    // 0: the block's; 1: the extra TIFF header's; 2: little-endian; 3: big-endian
    // Entries whose value points to a nested IFD: the normalised note cannot carry what they point
    // to, so they are dropped rather than written back pointing at the wrong bytes.
    std::vector<uint16_t> subIfdTags;
};

// The layouts recognised by their leading bytes, in the order they are tried.
const std::vector<TExifMakerNoteDeviceInfo>& KnownMakerNoteLayouts();

class TTagsHandler {
public:
    struct Entry {
        uint16_t tag;
        uint16_t type;
        uint32_t count;
        uint32_t value;
    };

    void Clear();
    void CopyFrom(const TTagsHandler& other);
    // `stream` stands at the maker note; its position is the note's offset in the TIFF structure.
    void ParseMakerNote(TStream& stream, uint32_t size, bool littleEndian);
    // Writes at the stream's (even) position; returns the byte count, or 0 when nothing was written.
    int32_t WriteMakerNote(TStream& stream) const;

    const std::vector<uint8_t>& RawBytes() const { return raw_; }
    const TExifMakerNoteDeviceInfo& Layout() const { return layout_; }
    const std::vector<uint8_t>& NormalisedIfd() const { return ifd_; }
    const std::vector<Entry>& Entries() const { return entries_; }

    static uint32_t TypeSize(uint16_t type);

private:
    void ReadEntryTable();

    std::vector<uint8_t> raw_;
    TExifMakerNoteDeviceInfo layout_;
    std::vector<uint8_t> ifd_;
    std::vector<Entry> entries_;
};

}  // namespace velorin
