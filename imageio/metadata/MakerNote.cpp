#include "imageio/metadata/MakerNote.h"

#include <algorithm>
#include <cstring>

#include "imageio/metadata/MakerNoteBase.h"
#include "imageio/metadata/tiff/IfdReader.h"

namespace velorin {

namespace {

enum : uint8_t { kFromExifTiff = 0, kFromInside = 1 };
enum : uint8_t { kIfdFollows = 0, kOwnTiffHeader = 1, kIfdPosition = 2 };
enum : uint8_t { kBlockOrder = 0, kTiffHeaderOrder = 1, kLittle = 2, kBig = 3, kOrderMark = 4 };

TExifMakerNoteDeviceInfo Layout(const char* name, std::string_view header, uint8_t base, uint8_t extra, uint8_t order,
                                uint8_t headerLength = 0, uint8_t orderAt = 0, std::vector<uint16_t> subIfds = {},
                                std::vector<TMakerNoteOffsetTag> offsetTags = {})
{
    TExifMakerNoteDeviceInfo info;
    info.name = name;
    info.header.assign(header.data(), header.size());
    info.offsetBase = base;
    info.extraHeader = extra;
    info.byteOrder = order;
    info.headerLength = headerLength;
    info.orderAt = orderAt;
    info.subIfdTags = std::move(subIfds);
    info.offsetTags = std::move(offsetTags);
    info.known = true;
    return info;
}

using namespace std::string_view_literals;

TExifMakerNoteDeviceInfo WithLocationTags(TExifMakerNoteDeviceInfo info, std::vector<uint16_t> tags)
{
    info.locationTags = std::move(tags);
    return info;
}

// Whether an IFD of plausible size and types stands at `at`, all its entries inside the note.
bool PlausibleIfd(const TIfdReader& note, size_t at, bool strict, std::vector<TIfdEntry>& ifd)
{
    uint16_t n = 0;
    if (!note.Count(at, n) || n == 0) return false;
    ifd = note.Entries(at, TTagsHandler::kMaxEntries);
    if (ifd.size() != n) return false;
    const auto odd = std::count_if(ifd.begin(), ifd.end(), [](const TIfdEntry& e) { return e.type == 0 || e.type > ttIfd; });
    return strict ? odd == 0 : odd * 4 <= n;
}

// An IFD count above the limit that would still fit the note: a hostile or broken note.
bool IfdAboveLimit(const TIfdReader& note, size_t at)
{
    uint16_t n = 0;
    return note.Count(at, n) && n > TTagsHandler::kMaxEntries && note.Bytes().Has(at + 2, 12u * n);
}

ByteOrder Other(ByteOrder o) { return o == ByteOrder::Little ? ByteOrder::Big : ByteOrder::Little; }

}  // namespace

const std::vector<TExifMakerNoteDeviceInfo>& KnownMakerNoteLayouts()
{
    static const std::vector<TMakerNoteOffsetTag> kPreview3_4 = {{0x0004, 0x0003}};  // Casio, Pentax
    static const std::vector<TMakerNoteOffsetTag> kPreview88 = {{0x0081, 0}, {0x0088, 0x0089}};  // Olympus, Minolta
    static const std::vector<uint16_t> kNikonIfds = {0x0011, 0x0E10};  // preview, scan
    static const std::vector<TMakerNoteOffsetTag> kNikonPreview = {{0x0201, 0x0202}};  // in the preview IFD
    static const std::vector<uint16_t> kOlympusIfds = {0x2010, 0x2020, 0x2030, 0x2031, 0x2040, 0x2050, 0x3000};
    // Where the photo was taken: Nikon's location record (country, place name) of its GPS models;
    // Panasonic's location, country, state, city and landmark texts (two city entries).
    static const std::vector<uint16_t> kNikonLocation = {0x0039};
    static const std::vector<uint16_t> kPanasonicLocation = {0x0067, 0x0069, 0x006B, 0x006D, 0x006F, 0x0080};
    static const std::vector<TExifMakerNoteDeviceInfo> layouts = {
        // The layouts every release has read, first, in their order.
        Layout("Sony", "SONY CAM \0\0\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder),
        Layout("Sony", "SONY DSC \0\0\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder),
        WithLocationTags(Layout("Nikon type 3", "Nikon\0\x02"sv, kFromInside, kOwnTiffHeader, kTiffHeaderOrder, 10, 0, kNikonIfds, kNikonPreview),
                         kNikonLocation),
        Layout("Casio type 2", "QVC\0\0\0"sv, kFromExifTiff, kIfdFollows, kBig, 0, 0, {}, kPreview3_4),
        Layout("Epson", "EPSON\0\x01\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 0, 0, {}, kPreview88),
        Layout("Nikon type 1", "Nikon\0\x01\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder),
        WithLocationTags(Layout("Panasonic", "Panasonic\0\0\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder),
                         kPanasonicLocation),
        Layout("Fujifilm", "FUJIFILM"sv, kFromInside, kIfdPosition, kLittle),
        // Further makers.
        WithLocationTags(Layout("Nikon type 3", "Nikon\0"sv, kFromInside, kOwnTiffHeader, kTiffHeaderOrder, 10, 0, kNikonIfds, kNikonPreview),
                         kNikonLocation),
        Layout("Olympus", "OLYMPUS\0"sv, kFromInside, kIfdFollows, kOrderMark, 12, 8, kOlympusIfds),
        Layout("OM System", "OM SYSTEM\0\0\0"sv, kFromInside, kIfdFollows, kOrderMark, 16, 12, kOlympusIfds),
        Layout("Olympus old", "OLYMP\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 8, 0, kOlympusIfds, kPreview88),
        Layout("Minolta", "MINOL\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 8, 0, {}, kPreview88),
        Layout("Sanyo", "SANYO\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 8),
        Layout("Agfa", "AGFA \0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 8),
        Layout("Olympus (other makers)", "CAMER\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 8),
        Layout("Apple", "Apple iOS\0"sv, kFromInside, kIfdFollows, kOrderMark, 14, 12),
        Layout("Pentax", "AOC\0"sv, kFromExifTiff, kIfdFollows, kOrderMark, 6, 4, {}, kPreview3_4),
        Layout("Pentax", "PENTAX \0"sv, kFromInside, kIfdFollows, kOrderMark, 10, 8),
        Layout("Sigma", "SIGMA\0\0\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 10),
        Layout("Sigma", "FOVEON\0\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 10),
        Layout("Leica", "LEICA CAMERA AG\0"sv, kFromInside, kIfdFollows, kBlockOrder, 18),
        Layout("Leica", "LEICA\0\0\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 8),
        Layout("Leica", "LEICA\0"sv, kFromInside, kIfdFollows, kBlockOrder, 8),
        Layout("Ricoh", "RICOH\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 8),
        Layout("Ricoh", "Ricoh\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 8),
        Layout("Sony", "SONY MOBILE\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 20),
        Layout("Sony", "SONY PI\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 12),
        Layout("Sony", "PREMI\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 8),
        Layout("Sony Ericsson", "SEMC MS\0"sv, kFromExifTiff, kIfdFollows, kBlockOrder, 20),
        Layout("General Electric", "GENERALE"sv, kFromInside, kIfdPosition, kLittle),
        Layout("JVC", "JVC "sv, kFromExifTiff, kIfdFollows, kBlockOrder, 4),
        Layout("Huawei", "HUAWEI\0\0"sv, kFromInside, kOwnTiffHeader, kTiffHeaderOrder, 8),
    };
    return layouts;
}

void TTagsHandler::Clear()
{
    bytes_.clear();
    size_ = 0;
    sourceAt_ = 0;
    shift_ = 0;
    layout_ = TExifMakerNoteDeviceInfo{};
    order_ = ByteOrder::Little;
    offsetFields_.clear();
    entries_.clear();
    values_.clear();
    ifdAt_ = -1;
    valueBase_ = 0;
    countsFromBlock_ = false;
}

void TTagsHandler::CopyFrom(const TTagsHandler& other)
{
    if (&other != this) *this = other;
}

// Walks the note's IFDs: finds every position it holds that counts from the EXIF TIFF start, and
// brings into the note what its entries point to outside it.
class TTagsHandler::Walker {
public:
    Walker(TTagsHandler& h, ByteView tiff, ByteView note, ByteOrder order, int64_t base, bool moves)
        : h_(h), tiff_(tiff), note_(note), reader_(note, order), order_(order), base_(base), moves_(moves)
    {
    }

    // False when the note cannot be kept: it would outgrow the limit.
    bool Ifd(size_t at, int depth, bool entries)
    {
        std::vector<TIfdEntry> ifd;
        if (!PlausibleIfd(reader_, at, false, ifd)) return true;
        const size_t n = ifd.size();
        if (depth > 0 && !ValuesInside(ifd)) return true;  // counts from elsewhere: left as it is
        if (std::count(visited_.begin(), visited_.end(), at)) return true;
        visited_.push_back(at);
        // A note whose IFDs point at each other over and over is hostile: one that has to move is
        // dropped, one that travels as it is stops being walked.
        walked_ += n;
        if (walked_ > kMaxWalked) return !moves_;
        structure_.push_back({at, 2});
        structure_.push_back({at + 2 + 12 * static_cast<size_t>(n), 4});
        for (const TIfdEntry& e : ifd) structure_.push_back({e.at, 8});
        for (const TIfdEntry& e : ifd) {
            const uint16_t tag = e.tag, type = e.type;
            const uint32_t count = e.count, field = reader_.U32(e);
            const size_t fieldAt = e.at + 8;
            if (entries) h_.entries_.push_back({tag, type, count, field});
            const uint64_t length = e.Length();
            if (length > 4) {
                if (!Value(fieldAt, field, length)) return false;
                // Older Olympus notes hold their sub-IFDs as undefined data.
                const int64_t inNote = base_ + field - static_cast<int64_t>(h_.sourceAt_);
                if (depth < 2 && IsSubIfdTag(tag) && inNote >= 0 && note_.Has(static_cast<size_t>(inNote), 2) &&
                    !Ifd(static_cast<size_t>(inNote), depth + 1, false))
                    return false;
                continue;
            }
            const bool subIfd = type == ttIfd || (count == 1 && (type == ttLong || type == ttSLong) && IsSubIfdTag(tag));
            if (subIfd) {
                if (!SubIfd(fieldAt, field, depth)) return false;
                continue;
            }
            for (const TMakerNoteOffsetTag& o : h_.layout_.offsetTags) {
                if (o.tag != tag || count != 1 || (type != ttLong && type != ttSLong)) continue;
                const uint64_t previewLength = LengthOf(ifd, o.lengthTag);
                const TIfdEntry* lengthEntry = o.lengthTag ? FindTag(ifd, o.lengthTag) : nullptr;
                if (!Carried(field, previewLength)) DropPreview(fieldAt, lengthEntry);
                else if (!Value(fieldAt, field, previewLength, lengthEntry ? static_cast<int64_t>(lengthEntry->at + 8) : -1))
                    return false;
            }
        }
        return true;
    }

    // A nested IFD: one inside the note is walked; one outside it is taken along like a value.
    bool SubIfd(size_t fieldAt, uint32_t field, int depth)
    {
        const int64_t start = base_ + field;
        const int64_t inNote = start - static_cast<int64_t>(h_.sourceAt_);
        if (inNote >= 0 && note_.Has(static_cast<size_t>(inNote), 2)) {
            Shifts(fieldAt);
            return depth >= 2 || Ifd(static_cast<size_t>(inNote), depth + 1, false);
        }
        // Only a whole table travels, like any value: a cut one's length would be whatever the
        // structure holds after it, and grow each time the note is saved with more behind it.
        uint16_t n = 0;
        const TIfdReader block(tiff_, order_);
        if (start < 0 || !block.Count(static_cast<size_t>(start), n)) return true;
        const uint64_t table = 2 + 12ull * n + 4;
        // With the values its entries point to after it (a preview IFD's settings and picture), the
        // whole stretch travels and the positions in its copy are made right; else the table alone.
        const std::vector<TIfdEntry> entries = block.Entries(static_cast<size_t>(start), kMaxEntries);
        uint64_t end = static_cast<uint64_t>(start) + table;
        std::vector<uint32_t> positions;
        bool follows = entries.size() == n && tiff_.Has(static_cast<size_t>(start), static_cast<size_t>(table));
        for (const TIfdEntry& e : entries) {
            if (!follows) break;
            const TMakerNoteOffsetTag* o = OffsetTag(e);
            const uint64_t length = o ? LengthOf(entries, o->lengthTag) : e.Length();
            if (length <= 4 && !o) continue;
            const int64_t at = base_ + block.U32(e);
            follows = at >= start + static_cast<int64_t>(table) && length <= kMaxBytes &&
                      tiff_.Has(static_cast<size_t>(at), static_cast<size_t>(length));
            end = std::max<uint64_t>(end, static_cast<uint64_t>(at) + length);
            positions.push_back(static_cast<uint32_t>(e.at + 8 - static_cast<size_t>(start)));
        }
        if (!follows || end - static_cast<uint64_t>(start) > kMaxBytes || positions.empty())
            return Value(fieldAt, field, table);
        Shifts(fieldAt);
        outside_.push_back({static_cast<uint32_t>(fieldAt), start, static_cast<uint32_t>(end - static_cast<uint64_t>(start)),
                            std::move(positions)});
        return true;
    }

    // A position field that overlaps an IFD's own numbers, or another position field, is left as it
    // is: only a hostile note builds its IFDs on top of each other, and changing it would change them.
    void DropOverlaps()
    {
        std::vector<OffsetField> kept;
        for (const OffsetField& f : h_.offsetFields_)
            if (!Clashes(f.at)) kept.push_back(f);
        h_.offsetFields_ = std::move(kept);
    }

    // The Canon footer: a byte-order mark, 42, and the note's own position in the TIFF structure
    // its positions count from.
    void Footer()
    {
        const size_t size = note_.Size();
        TTiffHeader footer;
        if (!moves_ || size < 8 || !ReadTiffHeader(note_, size - 8, footer)) return;
        if (footer.magic == 42 && footer.firstIfd + base_ == h_.sourceAt_) {
            h_.offsetFields_.push_back({static_cast<uint32_t>(size - 4), footer.order});
            positionFields_.push_back(size - 4);
        }
    }

private:
    bool Clashes(size_t field) const
    {
        auto overlaps = [](size_t a, size_t alen, size_t b, size_t blen) { return a < b + blen && b < a + alen; };
        for (const auto& [at, length] : structure_)
            if (overlaps(field, 4, at, length)) return true;
        for (size_t other : positionFields_)
            if (other != field && overlaps(field, 4, other, 4)) return true;
        return false;
    }

    // Whether every out-of-line value of the IFD lies inside the note, counted from the base.
    bool ValuesInside(const std::vector<TIfdEntry>& ifd) const
    {
        for (const TIfdEntry& e : ifd) {
            const uint64_t length = e.Length();
            if (length <= 4) continue;
            const int64_t start = base_ + reader_.U32(e) - static_cast<int64_t>(h_.sourceAt_);
            if (start < 0 || !note_.Has(static_cast<size_t>(start), static_cast<size_t>(std::min<uint64_t>(length, kMaxBytes + 1))))
                return false;
        }
        return true;
    }

    bool IsSubIfdTag(uint16_t tag) const
    {
        return std::count(h_.layout_.subIfdTags.begin(), h_.layout_.subIfdTags.end(), tag) > 0;
    }

    uint64_t LengthOf(const std::vector<TIfdEntry>& ifd, uint16_t tag) const
    {
        const TIfdEntry* e = tag ? FindTag(ifd, tag) : nullptr;
        return e ? reader_.U32(*e) : 1;
    }

    // Whether a preview of `length` bytes at `field` lies in the note, or where the note can take it
    // along.
    bool Carried(uint32_t field, uint64_t length) const
    {
        const int64_t start = base_ + field, inNote = start - static_cast<int64_t>(h_.sourceAt_);
        if (inNote >= 0 && note_.Has(static_cast<size_t>(inNote), static_cast<size_t>(std::min<uint64_t>(length, kMaxBytes + 1))))
            return true;
        return start >= 0 && length <= kMaxBytes && tiff_.Has(static_cast<size_t>(start), static_cast<size_t>(length));
    }

    // A preview the note cannot carry (it lies past the EXIF block, in the source file's later
    // bytes) loses its start and length: left as they were, they would point past the new file's end.
    void DropPreview(size_t fieldAt, const TIfdEntry* length) { DropPreview(fieldAt, length ? static_cast<int64_t>(length->at + 8) : -1); }
    void DropPreview(size_t fieldAt, int64_t lengthFieldAt)
    {
        std::fill_n(h_.bytes_.begin() + static_cast<std::ptrdiff_t>(fieldAt), 4, uint8_t{0});
        if (lengthFieldAt >= 0) std::fill_n(h_.bytes_.begin() + lengthFieldAt, 4, uint8_t{0});
    }

    const TMakerNoteOffsetTag* OffsetTag(const TIfdEntry& e) const
    {
        if (e.count != 1 || (e.type != ttLong && e.type != ttSLong)) return nullptr;
        for (const TMakerNoteOffsetTag& o : h_.layout_.offsetTags)
            if (o.tag == e.tag) return &o;
        return nullptr;
    }

    void Shifts(size_t fieldAt)
    {
        if (std::find(positionFields_.begin(), positionFields_.end(), fieldAt) == positionFields_.end())
            positionFields_.push_back(fieldAt);
        if (!moves_) return;
        for (const OffsetField& f : h_.offsetFields_)
            if (f.at == fieldAt) return;
        h_.offsetFields_.push_back({static_cast<uint32_t>(fieldAt), order_});
    }

    // A value of `length` bytes at `field` (counted from the base). One that does not lie wholly
    // inside the note is remembered: the note takes it along.
    // A preview (`previewLengthAt`: its length's field, or -1 without one) that the note has no room
    // left to take along loses its start and length rather than the note being lost.
    bool Value(size_t fieldAt, uint32_t field, uint64_t length, int64_t previewLengthAt = -2)
    {
        const int64_t start = base_ + field;  // in the TIFF structure
        if (start < 0 || length > kMaxBytes || !tiff_.Has(static_cast<size_t>(start), static_cast<size_t>(length))) return true;
        Shifts(fieldAt);
        const int64_t noteStart = h_.sourceAt_, noteEnd = noteStart + static_cast<int64_t>(note_.Size());
        if (start < noteStart || start + static_cast<int64_t>(length) > noteEnd)
            outside_.push_back({static_cast<uint32_t>(fieldAt), start, static_cast<uint32_t>(length), {}, previewLengthAt});
        return true;
    }

public:
    // Brings what lies outside the note along: a copy of each such value after the note, its entry
    // pointed there. Only those bytes: the stretch between them and the note holds other data (the
    // thumbnail, other IFDs) that is not the note's to carry.
    // Entries pointing at one value share its copy.
    bool TakeAlong()
    {
        const int64_t noteStart = h_.sourceAt_;
        std::vector<const Outside*> live;
        for (const Outside& o : outside_)
            if (!Clashes(o.fieldAt)) live.push_back(&o);
        // Each stretch is copied once: a value within another carried one (not a preview, not a
        // nested IFD whose copy is changed) points into that one's copy, so a copy read again
        // carries no more than the first time.
        auto holds = [](const Outside& outer, const Outside& inner) {
            if (outer.start == inner.start && outer.length == inner.length)
                return (outer.previewLengthAt == -2) == (inner.previewLengthAt == -2);
            return outer.positions.empty() && inner.positions.empty() && outer.previewLengthAt == -2 &&
                   outer.start <= inner.start && inner.start + inner.length <= outer.start + outer.length;
        };
        std::vector<size_t> root(live.size());
        for (size_t i = 0; i < live.size(); ++i) {
            root[i] = i;
            for (size_t j = 0; j < live.size(); ++j) {
                const Outside &candidate = *live[j], &best = *live[root[i]];
                if (holds(candidate, *live[i]) && (candidate.length > best.length || (candidate.length == best.length && j < root[i])))
                    root[i] = j;
            }
        }
        std::vector<int64_t> copyAt(live.size(), -1);  // -1: not copied (a preview without room)
        for (size_t i = 0; i < live.size(); ++i) {
            if (root[i] != i) continue;
            const Outside& o = *live[i];
            const size_t copyEnd = h_.bytes_.size() + (h_.bytes_.size() % 2) + o.length;
            if (copyEnd > kMaxBytes && o.previewLengthAt != -2) {
                DropPreview(o.fieldAt, o.previewLengthAt);
                continue;
            }
            if (copyEnd > kMaxBytes) return false;
            if (h_.bytes_.size() % 2) h_.bytes_.push_back(0);
            copyAt[i] = static_cast<int64_t>(h_.bytes_.size());
            h_.bytes_.insert(h_.bytes_.end(), tiff_.Data() + o.start, tiff_.Data() + o.start + o.length);
            // The positions in a nested IFD's copy: to its values' copies, counted from the base.
            const int64_t moved = noteStart + copyAt[i] - o.start;
            for (uint32_t at : o.positions) {
                uint8_t* p = h_.bytes_.data() + copyAt[i] + at;
                Store32(p, static_cast<uint32_t>(int64_t{Load32(p, order_)} + moved), order_);
                if (moves_) h_.offsetFields_.push_back({static_cast<uint32_t>(copyAt[i] + at), order_});
            }
        }
        for (size_t i = 0; i < live.size(); ++i) {
            const Outside &o = *live[i], &r = *live[root[i]];
            if (copyAt[root[i]] < 0) {
                if (o.previewLengthAt != -2) DropPreview(o.fieldAt, o.previewLengthAt);
                continue;
            }
            // Counted from the same base, as if the note had always held it.
            const int64_t at = copyAt[root[i]] + (o.start - r.start);
            Store32(h_.bytes_.data() + o.fieldAt, static_cast<uint32_t>(noteStart + at - base_), order_);
        }
        return true;
    }

private:
    struct Outside {
        uint32_t fieldAt;
        int64_t start;
        uint32_t length;
        std::vector<uint32_t> positions = {};  // of a nested IFD's values, from its start
        int64_t previewLengthAt = -2;          // a preview's length field (-1: none); -2: no preview
    };
    std::vector<Outside> outside_;
    std::vector<std::pair<size_t, size_t>> structure_;  // counts, entry heads and links of the IFDs walked
    std::vector<size_t> positionFields_;                // every 4-byte position field found, in the note
    std::vector<size_t> visited_;
    size_t walked_ = 0;  // entries
    static constexpr size_t kMaxWalked = 4 * kMaxEntries;
    TTagsHandler& h_;
    ByteView tiff_, note_;
    TIfdReader reader_;  // the note's IFDs
    ByteOrder order_;
    int64_t base_;  // where positions count from, in the TIFF structure
    bool moves_;    // positions count from the EXIF TIFF start
};

void TTagsHandler::ParseMakerNote(ByteView tiff, uint32_t at, uint32_t size, ByteOrder blockOrder)
{
    Clear();
    if (size == 0 || size > kMaxBytes || !tiff.Has(at, size)) return;
    const ByteView note(tiff.Data() + at, size);
    bytes_.assign(note.Data(), note.Data() + size);
    size_ = size;
    sourceAt_ = at;
    for (const auto& known : KnownMakerNoteLayouts())
        if (note.Equals(0, known.header.data(), known.header.size())) {
            layout_ = known;
            break;
        }

    // Where the IFD stands, its byte order and the point its positions count from.
    size_t ifd = layout_.IfdStart();
    ByteOrder order = blockOrder;
    int64_t inside = at;  // the base when positions count from inside the note
    bool guessBase = false;
    switch (layout_.byteOrder) {
    case kLittle: order = ByteOrder::Little; break;
    case kBig: order = ByteOrder::Big; break;
    case kOrderMark: ReadByteOrderMark(note, layout_.orderAt, order); break;
    default: break;
    }
    if (layout_.extraHeader == kOwnTiffHeader) {
        TTiffHeader header;
        if (!ReadByteOrderMark(note, ifd, order) || !ReadTiffHeader(note, ifd, header) || header.magic != 42) {
            order_ = order;
            return;  // position-independent by its header: kept as bytes
        }
        std::memcpy(layout_.tiffHeader, note.Data() + ifd, kTiffHeaderSize);
        inside = at + static_cast<int64_t>(ifd);
        ifd += header.firstIfd;
    } else if (layout_.extraHeader == kIfdPosition) {
        uint32_t position = 0;
        if (!note.U32(ifd, ByteOrder::Little, position)) return Clear();
        ifd = position;
    } else if (!layout_.known) {
        // No layout of the table: an IFD at the start, or after a short header, or no IFD at all.
        guessBase = true;
        if (IfdAboveLimit(TIfdReader(note, blockOrder), 0)) return Clear();
        std::vector<TIfdEntry> entries;
        bool found = false;
        for (size_t start = 0; start <= 24 && !found; start += 2)
            for (ByteOrder o : {blockOrder, Other(blockOrder)})
                if (PlausibleIfd(TIfdReader(note, o), start, start > 0, entries)) {
                    ifd = start, order = o, found = true;
                    break;
                }
        if (!found) {
            order_ = blockOrder;
            return;  // opaque: nothing in it is known to be a position
        }
    }
    std::vector<TIfdEntry> entries;
    if (layout_.byteOrder == kBlockOrder && layout_.known && !PlausibleIfd(TIfdReader(note, order), ifd, false, entries) &&
        PlausibleIfd(TIfdReader(note, Other(order)), ifd, false, entries))
        order = Other(order);  // notes kept by software that rewrote the block in the other order
    order_ = order;
    const TIfdReader reader(note, order);
    if (IfdAboveLimit(reader, ifd)) return Clear();
    if (!PlausibleIfd(reader, ifd, false, entries)) {
        // Whole bytes are safe only where nothing counts from the EXIF TIFF start.
        if (layout_.offsetBase == kFromExifTiff) Clear();
        return;
    }

    TMakerNoteBase base{layout_.offsetBase == kFromExifTiff, 0};
    if (layout_.extraHeader == kIfdFollows)
        base = FindMakerNoteBase(reader, entries, ifd, at, tiff.Size(), layout_.offsetBase == kFromExifTiff, guessBase);
    shift_ = base.shift;
    const int64_t valueBase = base.fromExifTiff ? base.shift : inside;
    Walker walker(*this, tiff, note, order, valueBase, base.fromExifTiff);
    if (!walker.Ifd(ifd, 0, true) || !walker.TakeAlong()) return Clear();
    walker.Footer();
    walker.DropOverlaps();
    ifdAt_ = static_cast<int64_t>(ifd);
    valueBase_ = valueBase - static_cast<int64_t>(at);
    countsFromBlock_ = base.fromExifTiff;
    values_ = ReadMakerNoteValues(tiff, order, at, at + static_cast<size_t>(size), at + ifd, valueBase, layout_);
}

bool TTagsHandler::ReadsBackAt(ByteView tiff, uint32_t at) const
{
    if (ifdAt_ < 0) return true;  // no IFD walked: its bytes are all it is
    // Read by the rules it was read by in the source: its positions now count from the TIFF start,
    // or from the same point inside it.
    const int64_t base = countsFromBlock_ ? 0 : int64_t{at} + valueBase_;
    return SameMakerNoteValues(values_, ReadMakerNoteValues(tiff, order_, at, tiff.Size(), at + static_cast<size_t>(ifdAt_),
                                                            base, layout_));
}

bool TTagsHandler::RemoveLocationTags()
{
    if (ifdAt_ < 0 || layout_.locationTags.empty()) return false;
    uint8_t* note = bytes_.data();
    const size_t ifd = static_cast<size_t>(ifdAt_);
    const TIfdReader reader(ByteView(note, size_), order_);
    uint16_t n = 0;
    if (!reader.Count(ifd, n) || n > kMaxEntries) return false;
    const std::vector<TIfdEntry> entries = reader.Entries(ifd, kMaxEntries);
    if (entries.size() != n) return false;
    // The link to a next IFD may lie past the note's end; it is then not carried.
    const size_t linkAt = ifd + 2 + 12u * n;
    const bool linked = reader.Bytes().Has(linkAt, 4);
    const size_t tableEnd = linkAt + (linked ? 4 : 0);
    auto isLocation = [&](uint16_t tag) { return std::count(layout_.locationTags.begin(), layout_.locationTags.end(), tag) > 0; };

    std::vector<uint8_t> kept;  // the entries that stay, as they stand
    std::vector<int> removedBefore(n + 1u, 0);  // entries taken out before entry i
    int removed = 0;
    for (size_t i = 0; i < n; ++i) {
        const TIfdEntry& e = entries[i];
        removedBefore[i] = removed;
        if (!isLocation(e.tag)) {
            kept.insert(kept.end(), note + e.at, note + e.at + 12);
            continue;
        }
        ++removed;
        // The value's bytes go too, unless they lie on the IFD's own numbers (only a hostile note
        // puts them there) or outside what the note carries.
        const uint64_t length = e.Length();
        if (length <= 4 || length > kMaxBytes) continue;
        const int64_t start = valueBase_ + reader.U32(e);
        const int64_t end = start + static_cast<int64_t>(length);
        const int64_t tableStart = static_cast<int64_t>(ifd);
        if (start < 0 || end > static_cast<int64_t>(bytes_.size())) continue;
        if (start < tableStart + static_cast<int64_t>(tableEnd - ifd) && tableStart < end) continue;
        std::fill(bytes_.begin() + start, bytes_.begin() + end, uint8_t{0});
    }
    removedBefore[n] = removed;
    if (removed == 0) return false;

    uint8_t link[4] = {};
    if (linked) std::memcpy(link, note + linkAt, 4);
    Store16(note + ifd, static_cast<uint16_t>(n - removed), order_);
    if (!kept.empty()) std::memcpy(note + ifd + 2, kept.data(), kept.size());
    std::memcpy(note + ifd + 2 + kept.size(), link, 4);
    std::fill(note + ifd + 2 + kept.size() + 4, note + tableEnd, uint8_t{0});

    // Positions that stood in a moved entry or in the link move with it; one in a removed entry
    // is gone with it.
    std::vector<OffsetField> fields;
    for (OffsetField f : offsetFields_) {
        if (f.at >= ifd + 2 && f.at < tableEnd) {
            const size_t i = std::min<size_t>((f.at - ifd - 2) / 12, n);
            if (i < n && isLocation(entries[i].tag)) continue;
            f.at -= static_cast<uint32_t>(12 * removedBefore[i]);
        }
        fields.push_back(f);
    }
    offsetFields_ = std::move(fields);
    std::erase_if(entries_, [&](const Entry& e) { return isLocation(e.tag); });
    std::erase_if(values_, [&](const TMakerNoteValue& v) { return v.depth == 0 && isLocation(v.tag); });
    if (countsFromBlock_) CloseGap(tableEnd, static_cast<uint32_t>(12 * removed));
    return true;
}

// Readers take values that do not start right after their IFD for a sign of wrong positions. In a
// note whose positions count from the EXIF TIFF start every position is known, so what follows the
// shortened IFD moves up by `gap` and the positions into it with it; the note keeps its length.
void TTagsHandler::CloseGap(size_t tableEnd, uint32_t gap)
{
    if (gap == 0 || tableEnd > size_) return;
    uint8_t* note = bytes_.data();
    std::memmove(note + tableEnd - gap, note + tableEnd, size_ - tableEnd);
    std::fill(note + size_ - gap, note + size_, uint8_t{0});
    // A position in the note's coordinates: where a field's value points.
    auto moved = [&](uint32_t value) {
        const int64_t inNote = valueBase_ + int64_t{value};
        return inNote >= static_cast<int64_t>(tableEnd) && inNote < static_cast<int64_t>(size_) ? value - gap : value;
    };
    for (OffsetField& f : offsetFields_) {
        if (f.at >= tableEnd) f.at -= gap;
        Store32(note + f.at, moved(Load32(note + f.at, f.order)), f.order);
    }
    for (Entry& e : entries_) {
        if (uint64_t{TiffTypeSize(e.type)} * e.count > 4) e.value = moved(e.value);
    }
}

std::vector<uint8_t> TTagsHandler::BytesAt(uint32_t at) const
{
    std::vector<uint8_t> out = bytes_;
    // Positions that counted from where the note stood before become right for where it goes.
    const int64_t delta = static_cast<int64_t>(at) - sourceAt_ + shift_;
    for (const OffsetField& f : offsetFields_) {
        uint8_t* p = out.data() + f.at;
        const int64_t v = int64_t{Load32(p, f.order)} + delta;
        if (v >= 0 && v <= UINT32_MAX) Store32(p, static_cast<uint32_t>(v), f.order);
    }
    return out;
}

}  // namespace velorin
