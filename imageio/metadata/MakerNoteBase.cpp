#include "imageio/metadata/MakerNoteBase.h"

#include <algorithm>

namespace velorin {

namespace {

struct TValue {
    int64_t position;  // as the entry gives it
    int64_t length;
};

// Where the values of the note's IFD land for a given base: a value lands inside when it lies
// between the end of the IFD's entries and the end of the note (the header and the entries hold
// no values).
class TLanding {
public:
    TLanding(const TIfdReader& note, const std::vector<TIfdEntry>& ifd, size_t ifdAt, uint32_t at)
        : at_(at), dataStart_(static_cast<int64_t>(ifdAt + 2 + 12 * ifd.size()))
    {
        size_ = static_cast<int64_t>(note.Bytes().Size());
        for (const TIfdEntry& e : ifd)
            if (e.Length() > 4) values_.push_back({note.U32(e), static_cast<int64_t>(std::min<uint64_t>(e.Length(), INT32_MAX))});
    }

    int Total() const { return static_cast<int>(values_.size()); }
    // How many values lie wholly inside the note when positions count from `base` of the TIFF structure.
    int Inside(int64_t base) const
    {
        return static_cast<int>(std::count_if(values_.begin(), values_.end(), [&](const TValue& v) {
            const int64_t start = base + v.position - at_;
            return start >= dataStart_ && start + v.length <= size_;
        }));
    }
    bool AllInside(int64_t base) const { return Inside(base) == Total(); }
    // Whether every value lies in a TIFF structure of `size` bytes and wholly outside the note when
    // positions count from `base`.
    bool AllOutside(int64_t base, size_t size) const
    {
        return std::all_of(values_.begin(), values_.end(), [&](const TValue& v) {
            const int64_t start = base + v.position, inNote = start - at_;
            return start >= 0 && start + v.length <= static_cast<int64_t>(size) && (inNote >= size_ || inNote + v.length <= 0);
        });
    }
    // Whether the first value starts right after the IFD, or after its next-IFD link, as cameras
    // write them.
    bool FirstRightAfterIfd(int64_t base) const
    {
        if (values_.empty()) return false;
        int64_t first = INT64_MAX;
        for (const TValue& v : values_) first = std::min(first, base + v.position - at_);
        return first == dataStart_ || first == dataStart_ + 4;
    }
    // The bases that put the first value right after the IFD: after its next-IFD link, or where
    // that link would stand, the likelier first (four zero bytes there are a link of 0).
    std::vector<int64_t> AfterIfd(ByteView note) const
    {
        if (values_.empty()) return {};
        const int64_t first = std::min_element(values_.begin(), values_.end(), [](const TValue& a, const TValue& b) {
                                  return a.position < b.position;
                              })->position;
        uint32_t link = 1;
        const int64_t without = at_ + dataStart_ - first, withLink = without + 4;
        if (note.U32(static_cast<size_t>(dataStart_), ByteOrder::Little, link) && link == 0) return {withLink, without};
        return {without, withLink};
    }

private:
    int64_t at_;
    int64_t dataStart_;  // in the note
    int64_t size_ = 0;
    std::vector<TValue> values_;
};

// The Canon footer: a byte-order mark, 42, and the position the note stood at when it was written.
bool FooterPosition(ByteView note, int64_t& position)
{
    TTiffHeader footer;
    if (note.Size() < kTiffHeaderSize || !ReadTiffHeader(note, note.Size() - kTiffHeaderSize, footer) || footer.magic != 42)
        return false;
    position = footer.firstIfd;
    return true;
}

}  // namespace

TMakerNoteBase FindMakerNoteBase(const TIfdReader& note, const std::vector<TIfdEntry>& ifd, size_t ifdAt, uint32_t at,
                                 size_t tiffSize, bool declaredFromExifTiff, bool guessed)
{
    const TLanding landing(note, ifd, ifdAt, at);
    if (landing.Total() == 0) return {declaredFromExifTiff && !guessed, 0};  // nothing to move
    // The footer knows best: it says where the positions were right.
    if (int64_t written = 0; declaredFromExifTiff && FooterPosition(note.Bytes(), written) && written != at &&
                             landing.AllInside(at - written))
        return {true, at - written};
    const int asTiff = landing.Inside(0), asNote = landing.Inside(at), total = landing.Total();
    const int declared = declaredFromExifTiff ? asTiff : asNote, other = declaredFromExifTiff ? asNote : asTiff;
    // A layout of the table is read from the base it declares wherever that base holds its values.
    // Both fitting a note of no known layout: copied as it is, it reads the same wherever it goes.
    if (declared == total && (other < total || !guessed)) return {declaredFromExifTiff, 0};
    // Both fitting a note of no known layout: the base that puts its first value right after the
    // IFD; with neither, or both, copied as it is, it reads the same wherever it goes.
    if (declared == total) {
        const bool afterAsTiff = landing.FirstRightAfterIfd(0), afterAsNote = landing.FirstRightAfterIfd(at);
        return {afterAsTiff && !afterAsNote, 0};
    }
    if (other == total) return {!declaredFromExifTiff, 0};  // cameras of one make differ
    // A note of no known layout whose values all stand in the structure, wholly outside the note,
    // is one whose maker puts them there: they travel with it. Positions left unfixed land values
    // across the note's bounds, on its own entries, or out of the structure.
    if (declaredFromExifTiff && !(guessed && landing.AllOutside(0, tiffSize)))
        for (int64_t base : landing.AfterIfd(note.Bytes()))
            if (base != 0 && landing.AllInside(base)) return {true, base};
    return {other > declared ? !declaredFromExifTiff : declaredFromExifTiff, 0};
}

}  // namespace velorin
