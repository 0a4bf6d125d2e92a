#include "imageio/metadata/ExifWriteBack.h"

#include <algorithm>
#include <cstring>

#include "imageio/metadata/ExifEntryBuilder.h"
#include "imageio/metadata/ExifValueReader.h"

namespace velorin {

namespace {

// Reads a kept entry back with the parse's own rules: the entry stands alone in a TIFF structure of
// its own, its value after the header when it does not fit in the entry.
template <class Read>
void ReadKept(const TExifEntry& kept, ByteOrder order, Read read)
{
    const uint8_t mark = order == ByteOrder::Little ? 'I' : 'M';
    std::vector<uint8_t> bytes = {mark, mark, 0, 0, 0, 0, 0, 0};
    Store16(bytes.data() + 2, 42, order);
    Store32(bytes.data() + 4, kTiffHeaderSize, order);
    TIfdEntry entry{kept.tag, kept.type, kept.count};
    if (kept.value.size() <= 4) {
        if (!kept.value.empty()) std::memcpy(entry.field, kept.value.data(), kept.value.size());
    } else {
        Store32(entry.field, kTiffHeaderSize, order);
        bytes.insert(bytes.end(), kept.value.begin(), kept.value.end());
    }
    read(TIfdReader(ByteView(bytes.data(), bytes.size()), order, kTiffHeaderSize), entry);
}

// Whether the member still reads as the source's entry: then the entry is written as it was.
bool SameAsSource(const TExifEntry& source, ByteOrder order, const TExifTagDef& def, const TExifTags& tags)
{
    TExifTags read;
    ReadKept(source, order, [&](const TIfdReader& r, const TIfdEntry& e) { ReadExifTag(r, e, def, read); });
    return SameMember(def, read, tags);
}

// The value a member has when its tag is missing from a parsed block.
const TExifTags& Missing(const TExifSourceIfds& source)
{
    static thread_local TExifTags missing;
    missing.ExifGpsAltitudeRef = std::string(source.hasGps ? "0" : "");  // made apart: GCC 12 warns falsely on the literal
    return missing;
}

// Entries that point at other IFDs or at data outside the IFD structure: rebuilt, or left out.
bool PointsElsewhere(uint16_t tag)
{
    switch (tag) {
    case 273: case 279: case 288: case 289: case 324: case 325: case 330: case 513: case 514:
    case 34665: case 34853: case 40965: return true;
    default: return false;
    }
}

}  // namespace

std::vector<TExifEntry> KeepEntries(const TIfdReader& r, std::vector<TIfdEntry>& entries, size_t& budget, uint32_t& unreadable)
{
    std::vector<TExifEntry> kept;
    std::vector<TIfdEntry> readable;
    for (const TIfdEntry& e : entries) {
        ByteView value;
        // An entry of no TIFF type has no length a reader could skip it by: sorted first, it makes
        // readers give up the whole IFD.
        if (!IsTiffType(e.type) || !r.Value(e, value)) {
            ++unreadable;
            continue;
        }
        if (value.Size() > budget) continue;
        budget -= value.Size();
        readable.push_back(e);
        kept.push_back({e.tag, e.type, e.count, std::vector<uint8_t>(value.Data(), value.Data() + value.Size())});
    }
    entries = std::move(readable);
    return kept;
}

std::vector<TIfdEntry> ResolutionAndOrientationEntries(TIfdWriter& w, const TIOParams& params)
{
    const TExifSourceIfds& source = params.ExifSourceIfds;
    std::vector<TIfdEntry> ifd0;
    const TExifEntry* hadUnit = FindTag(source.ifd0, 296);
    int32_t unit = 2;
    if (hadUnit)
        ReadKept(*hadUnit, source.order, [&](const TIfdReader& r, const TIfdEntry& e) { ReadExifInteger(r, e, unit); });
    // The unit goes back as it was only with both resolutions as they were, in inches.
    bool resolutionAsItWas = unit == 2;
    for (const auto& [tag, value] : {std::pair<uint16_t, const double*>{282, &params.ExifXResolution}, {283, &params.ExifYResolution}}) {
        const TExifEntry* had = FindTag(source.ifd0, tag);
        double read = 0;
        if (had) ReadKept(*had, source.order, [&](const TIfdReader& r, const TIfdEntry& e) { ReadExifRational(r, e, 0, read); });
        if (had && unit == 2 && read == *value) {
            ifd0.push_back(CopiedEntry(w, *had));
            continue;
        }
        resolutionAsItWas = false;
        if (*value != 0) ifd0.push_back(RationalsEntry(w, tag, value, 1, false));
    }
    if (hadUnit && resolutionAsItWas) ifd0.push_back(CopiedEntry(w, *hadUnit));
    else ifd0.push_back(w.Short(296, 2));

    const TExifEntry* hadOrientation = FindTag(source.ifd0, 274);
    int32_t orientation = 0;
    if (hadOrientation)
        ReadKept(*hadOrientation, source.order, [&](const TIfdReader& r, const TIfdEntry& e) { ReadExifInteger(r, e, orientation); });
    if (hadOrientation && orientation == params.TiffOrientation) ifd0.push_back(CopiedEntry(w, *hadOrientation));
    else if (params.TiffOrientation > 0 && (hadOrientation || params.TiffOrientation != 1))
        ifd0.push_back(w.Short(274, static_cast<uint16_t>(params.TiffOrientation)));
    return ifd0;
}

void AddTagGroup(TIfdWriter& w, std::vector<TIfdEntry>& out, TExifGroup group, const std::vector<TExifEntry>& source,
                 const TExifTags& tags, std::vector<uint16_t> handled)
{
    const ByteOrder order = tags.ExifSourceIfds.order;
    for (const TExifTagDef& d : ExifTagTable()) {
        if (d.group != group) continue;
        handled.push_back(d.tag);
        const TExifEntry* had = FindTag(source, d.tag);
        if (had && SameAsSource(*had, order, d, tags)) out.push_back(CopiedEntry(w, *had));
        else if (ShouldWrite(d, tags) && (had || !SameMember(d, tags, Missing(tags.ExifSourceIfds))))
            out.push_back(ExifTagEntry(w, d, tags));
    }
    // Every other entry, and second entries of a tag, as the source had them.
    std::vector<uint16_t> seen;
    for (const TExifEntry& e : source) {
        const bool member = std::count(handled.begin(), handled.end(), e.tag) > 0;
        const bool again = std::count(seen.begin(), seen.end(), e.tag) > 0;
        seen.push_back(e.tag);
        if (PointsElsewhere(e.tag) || (member && !again)) continue;
        out.push_back(CopiedEntry(w, e));
    }
}

void AddUserComment(TIfdWriter& w, std::vector<TIfdEntry>& out, const TExifTags& tags)
{
    if (const TExifEntry* had = FindTag(tags.ExifSourceIfds.exif, 37510)) {
        TExifTags read;
        ReadKept(*had, tags.ExifSourceIfds.order, [&](const TIfdReader& r, const TIfdEntry& e) { ReadUserComment(r, e, read); });
        if (read.ExifUserCommentCode == tags.ExifUserCommentCode && read.ExifUserComment == tags.ExifUserComment) {
            out.push_back(CopiedEntry(w, *had));
            return;
        }
    }
    if (const auto entry = UserCommentEntry(w, tags)) out.push_back(*entry);
}

// The maker note at a position of the same parity as in the source, so that what it holds at even
// positions stays at even positions. Moved with its positions made right, or else as the source's
// bytes, whichever first reads back the source's values where it is to stand; never one that
// reads differently.
bool AddMakerNote(TIfdWriter& w, std::vector<TIfdEntry>& out, const TTagsHandler& note)
{
    if (note.Empty()) return true;
    w.AlignEven();
    if ((w.Position() + note.SourcePosition()) & 1) {
        const uint8_t pad = 0;
        w.Append(&pad, 1);
    }
    const uint32_t at = w.Position();
    for (const std::vector<uint8_t>& bytes : {note.BytesAt(at), note.OwnBytes()}) {
        std::vector<uint8_t> written = w.Bytes();
        written.insert(written.end(), bytes.begin(), bytes.end());
        if (!note.ReadsBackAt(ByteView(written.data(), written.size()), at)) continue;
        w.Append(bytes.data(), bytes.size());
        TIfdEntry e{37500, ttUndefined, note.Size()};
        Store32(e.field, at, w.Order());
        out.push_back(e);
        return true;
    }
    return false;
}

void AddInterop(TIfdWriter& w, std::vector<TIfdEntry>& exif, const TExifSourceIfds& source)
{
    if (!source.hasInterop || source.interop.empty()) return;
    std::vector<TIfdEntry> interop;
    for (const TExifEntry& e : source.interop)
        if (!PointsElsewhere(e.tag)) interop.push_back(CopiedEntry(w, e));
    exif.push_back(w.Long(40965, w.WriteIfd(interop)));
}

}  // namespace velorin
