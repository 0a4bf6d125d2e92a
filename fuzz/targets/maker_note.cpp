// ParseMakerNote and BytesAt: the first byte chooses the layout and the block's byte order. The note
// stands between two copies of its own bytes, so its entries can point before and after it. Moved
// to another position and read there again, it must give the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imageio/metadata/MakerNote.h"

using namespace velorin;

namespace {

bool SameEntries(const TTagsHandler& a, const TTagsHandler& b)
{
    if (a.Entries().size() != b.Entries().size()) return false;
    for (size_t i = 0; i < a.Entries().size(); ++i) {
        const auto &x = a.Entries()[i], &y = b.Entries()[i];
        if (x.tag != y.tag || x.type != y.type || x.count != y.count) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const auto& layouts = KnownMakerNoteLayouts();
    const size_t pick = data[0] % (layouts.size() + 1);
    const ByteOrder order = data[0] & 0x80 ? ByteOrder::Little : ByteOrder::Big;
    std::vector<uint8_t> note;
    if (pick < layouts.size()) note.assign(layouts[pick].header.begin(), layouts[pick].header.end());
    note.insert(note.end(), data + 1, data + size);
    std::vector<uint8_t> tiff(8, 0);
    tiff.insert(tiff.end(), data + 1, data + size);
    const uint32_t at = static_cast<uint32_t>(tiff.size());
    tiff.insert(tiff.end(), note.begin(), note.end());
    tiff.insert(tiff.end(), data + 1, data + size);

    TTagsHandler first;
    first.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(note.size()), order);
    if (first.Empty()) return 0;
    if (first.Size() != note.size() || first.RawBytes().size() < first.Size() ||
        first.RawBytes().size() > TTagsHandler::kMaxBytes)
        std::abort();

    // Moved 1,000 bytes on, with what it brought along after it.
    const uint32_t moved = at + 1000;
    const std::vector<uint8_t> bytes = first.BytesAt(moved);
    std::vector<uint8_t> again(moved, 0);
    again.insert(again.end(), bytes.begin(), bytes.end());
    TTagsHandler second;
    second.ParseMakerNote(ByteView(again.data(), again.size()), moved, first.Size(), order);
    if (second.Empty() || !SameEntries(first, second) || second.Size() != first.Size()) std::abort();
    return 0;
}
