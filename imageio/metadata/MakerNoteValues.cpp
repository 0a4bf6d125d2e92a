#include "imageio/metadata/MakerNoteValues.h"

#include <algorithm>

#include "imageio/metadata/MakerNote.h"

namespace velorin {

namespace {

constexpr int kMaxDepth = 2;
constexpr size_t kMaxValues = 4 * TTagsHandler::kMaxEntries;

class TValueReader {
public:
    TValueReader(ByteView tiff, ByteOrder order, size_t noteAt, size_t noteEnd, int64_t base,
                 const TExifMakerNoteDeviceInfo& layout)
        : reader_(tiff, order), noteAt_(static_cast<int64_t>(noteAt)), noteEnd_(static_cast<int64_t>(noteEnd)), base_(base),
          layout_(layout)
    {
    }

    void Ifd(int64_t at, int depth)
    {
        if (at < 0 || static_cast<uint64_t>(at) >= reader_.Bytes().Size()) return;
        if (std::count(visited_.begin(), visited_.end(), at)) return;
        visited_.push_back(at);
        const std::vector<TIfdEntry> ifd = reader_.Entries(static_cast<size_t>(at), TTagsHandler::kMaxEntries);
        // A nested IFD in the note counts from the base when its values lie in the note; one outside
        // it (which the note carries along) when they lie in the structure.
        const bool outside = at < noteAt_ || at >= noteEnd_;
        const bool counted = depth == 0 || std::all_of(ifd.begin(), ifd.end(), [&](const TIfdEntry& e) {
            const int64_t position = base_ + reader_.U32(e);
            const auto length = static_cast<int64_t>(std::min<uint64_t>(e.Length(), TTagsHandler::kMaxBytes + 1));
            if (length <= 4) return true;
            if (outside) return position >= 0 && reader_.Bytes().Has(static_cast<size_t>(position), static_cast<size_t>(length));
            return position >= noteAt_ && position + length <= noteEnd_;
        });
        for (const TIfdEntry& e : ifd) {
            if (values_.size() >= kMaxValues) return;
            TMakerNoteValue v;
            v.tag = e.tag, v.type = e.type, v.count = e.count, v.depth = static_cast<uint8_t>(depth);
            const uint64_t length = e.Length();
            const bool subIfdTag = std::count(layout_.subIfdTags.begin(), layout_.subIfdTags.end(), e.tag) > 0;
            const bool pointer = e.type == ttIfd || (e.count == 1 && (e.type == ttLong || e.type == ttSLong) && subIfdTag);
            const int64_t position = base_ + reader_.U32(e);
            if (pointer || (length > 4 && subIfdTag)) {
                // What a nested IFD holds is its value, not where it stands.
                v.readable = reader_.Bytes().Has(static_cast<size_t>(std::max<int64_t>(position, 0)), 2) && position >= 0;
                values_.push_back(v);
                if (depth < kMaxDepth && v.readable) Ifd(position, depth + 1);
                continue;
            }
            if (const TMakerNoteOffsetTag* o = OffsetTag(e)) {
                const TIfdEntry* l = o->lengthTag ? FindTag(ifd, o->lengthTag) : nullptr;
                Bytes(position, l ? reader_.U32(*l) : 0, v);
            } else if (IsLengthTag(e.tag)) {
                // Read with its preview: the bytes it measures are the value.
            } else if (length <= 4) {
                v.readable = true;
                v.bytes.assign(e.field, e.field + length);
            } else {
                Bytes(position, length, v);
            }
            if (!counted) {
                v.readable = false;
                v.bytes.clear();
            }
            values_.push_back(std::move(v));
        }
    }

    std::vector<TMakerNoteValue> Take() { return std::move(values_); }

private:
    const TMakerNoteOffsetTag* OffsetTag(const TIfdEntry& e) const
    {
        if (e.count != 1 || (e.type != ttLong && e.type != ttSLong)) return nullptr;
        for (const TMakerNoteOffsetTag& o : layout_.offsetTags)
            if (o.tag == e.tag) return &o;
        return nullptr;
    }

    bool IsLengthTag(uint16_t tag) const
    {
        return std::any_of(layout_.offsetTags.begin(), layout_.offsetTags.end(),
                           [&](const TMakerNoteOffsetTag& o) { return o.lengthTag != 0 && o.lengthTag == tag; });
    }

    void Bytes(int64_t position, uint64_t length, TMakerNoteValue& v) const
    {
        if (position < 0 || length > TTagsHandler::kMaxBytes || !reader_.Bytes().Has(static_cast<size_t>(position), static_cast<size_t>(length)))
            return;
        v.readable = true;
        const uint8_t* p = reader_.Bytes().Data() + position;
        v.bytes.assign(p, p + length);
    }

    TIfdReader reader_;
    int64_t noteAt_, noteEnd_;
    int64_t base_;
    const TExifMakerNoteDeviceInfo& layout_;
    std::vector<int64_t> visited_;
    std::vector<TMakerNoteValue> values_;
};

}  // namespace

std::vector<TMakerNoteValue> ReadMakerNoteValues(ByteView tiff, ByteOrder order, size_t noteAt, size_t noteEnd,
                                                 size_t ifdAt, int64_t valueBase, const TExifMakerNoteDeviceInfo& layout)
{
    TValueReader reader(tiff, order, noteAt, noteEnd, valueBase, layout);
    reader.Ifd(static_cast<int64_t>(ifdAt), 0);
    return reader.Take();
}

bool SameMakerNoteValues(const std::vector<TMakerNoteValue>& source, const std::vector<TMakerNoteValue>& moved)
{
    if (source.size() != moved.size()) return false;
    for (size_t i = 0; i < source.size(); ++i) {
        const TMakerNoteValue &a = source[i], &b = moved[i];
        if (a.tag != b.tag || a.type != b.type || a.count != b.count || a.depth != b.depth) return false;
        if (a.readable && (!b.readable || a.bytes != b.bytes)) return false;
    }
    return true;
}

}  // namespace velorin
