#pragma once
// A camera maker note, kept as the bytes the camera wrote. How its layout counts offsets decides
// how it moves: a note whose offsets count from itself or from its own TIFF header travels as it
// is; one whose offsets count from the EXIF TIFF start travels with those offsets shifted.
#include <cstdint>
#include <string>
#include <vector>

#include "imageio/io/ByteView.h"
#include "imageio/metadata/MakerNoteValues.h"

namespace velorin {

// A tag whose value, standing in its entry, is a position (a preview image), and the tag that
// gives the length of what it points to (0: none).
struct TMakerNoteOffsetTag {
    uint16_t tag;
    uint16_t lengthTag;
};

struct TExifMakerNoteDeviceInfo {
    std::string name;          // the maker, for people reading dumps and tests
    std::string header;        // the bytes that begin the note
    uint8_t offsetBase = 0;    // 0: from the EXIF TIFF start; 1: from inside the note (see extraHeader)
    uint8_t extraHeader = 0;   // 0: IFD at headerLength; 1: a TIFF header at headerLength; 2: a 32-bit
                               // little-endian IFD position (from the note start) at headerLength
    uint8_t tiffHeader[8] = {};
    uint8_t byteOrder = 0;     // 0: the block's; 1: the extra TIFF header's; 2: little-endian;
                               // 3: big-endian; 4: the "II"/"MM" mark at orderAt
    uint8_t headerLength = 0;  // where the IFD (or the extra header) starts; 0: the header's length
    uint8_t orderAt = 0;
    std::vector<uint16_t> subIfdTags;               // entries pointing at nested IFDs
    std::vector<TMakerNoteOffsetTag> offsetTags;    // in-line positions
    std::vector<uint16_t> locationTags;             // entries of the first IFD that tell where the photo was taken
    bool known = false;                             // from the table, not guessed

    size_t IfdStart() const { return headerLength ? headerLength : header.size(); }
};

// The layouts recognised by their leading bytes, in the order they are tried.
const std::vector<TExifMakerNoteDeviceInfo>& KnownMakerNoteLayouts();

class TTagsHandler {
public:
    struct Entry {
        uint16_t tag;
        uint16_t type;
        uint32_t count;
        uint32_t value;  // the value field as a number in the note's order
    };

    // Limits against hostile notes.
    static constexpr uint32_t kMaxEntries = 256;
    static constexpr uint32_t kMaxBytes = 65000;

    void Clear();
    void CopyFrom(const TTagsHandler& other);
    // `tiff` is the whole EXIF TIFF structure, in `blockOrder`; the note stands at `at`, `size` bytes.
    void ParseMakerNote(ByteView tiff, uint32_t at, uint32_t size, ByteOrder blockOrder);
    // The bytes to write when the note is to stand at position `at` of a new TIFF structure: the
    // note, then copies of the values its entries pointed to outside it. Empty when there is no note.
    std::vector<uint8_t> BytesAt(uint32_t at) const;
    // The note's bytes as the source had them (with the location taken out, when it was), nothing
    // moved and nothing carried.
    std::vector<uint8_t> OwnBytes() const { return {bytes_.begin(), bytes_.begin() + size_}; }
    // Whether the note, standing at `at` of `tiff` with what it carries (its end), reads back the
    // values its source had: what a write must hold before it may stand in a file.
    bool ReadsBackAt(ByteView tiff, uint32_t at) const;
    // The note's own length (the MakerNote count), without those copies.
    uint32_t Size() const { return size_; }

    bool Empty() const { return bytes_.empty(); }
    const std::vector<uint8_t>& RawBytes() const { return bytes_; }
    const TExifMakerNoteDeviceInfo& Layout() const { return layout_; }
    ByteOrder Order() const { return order_; }
    uint32_t SourcePosition() const { return sourceAt_; }
    // Takes the layout's location entries out of the note's first IFD: the entries leave the IFD
    // (those after them move up, the IFD's link with them) and the values they pointed to are
    // zeroed. In a note whose positions count from the EXIF TIFF start, what follows the IFD moves up
    // to close the gap; elsewhere nothing else in the note moves. True when an entry was taken out.
    bool RemoveLocationTags();

    // Whether the note's positions count from the EXIF TIFF start and move with it.
    bool Relocates() const { return !offsetFields_.empty(); }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    struct OffsetField {
        uint32_t at;  // inside the note
        ByteOrder order;
    };
    class Walker;
    void CloseGap(size_t tableEnd, uint32_t gap);

    std::vector<uint8_t> bytes_;  // the note, then what its entries pointed to outside it
    uint32_t size_ = 0;           // the note's own length
    uint32_t sourceAt_ = 0;       // the note's position in the TIFF structure it was read from
    int64_t shift_ = 0;           // how far its positions were off there (moved by software unfixed)
    TExifMakerNoteDeviceInfo layout_;
    ByteOrder order_ = ByteOrder::Little;
    std::vector<OffsetField> offsetFields_;  // 32-bit positions counting from the EXIF TIFF start
    std::vector<Entry> entries_;
    std::vector<TMakerNoteValue> values_;  // as the source reads
    // The first IFD as walked: its position in the note, and where the positions of its values
    // count from, relative to the note's start. -1: no IFD was walked.
    int64_t ifdAt_ = -1;
    int64_t valueBase_ = 0;
    bool countsFromBlock_ = false;  // positions count from the EXIF TIFF start
};

}  // namespace velorin
