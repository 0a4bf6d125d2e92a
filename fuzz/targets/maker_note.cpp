// ParseMakerNote and WriteMakerNote: the first byte chooses the layout and the block's byte order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imageio/TagsHandler.h"

using namespace velorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const auto& layouts = KnownMakerNoteLayouts();
    const size_t pick = data[0] % (layouts.size() + 1);
    const bool little = data[0] & 0x80;
    std::vector<uint8_t> note;
    if (pick < layouts.size()) note.assign(layouts[pick].header.begin(), layouts[pick].header.end());
    note.insert(note.end(), data + 1, data + size);
    // The note stands at offset 8 of a TIFF structure, as inside an EXIF block.
    std::vector<uint8_t> tiff(8, 0);
    tiff.insert(tiff.end(), note.begin(), note.end());
    TMemoryStream in(tiff);
    in.SetPosition(8);
    TTagsHandler first;
    first.ParseMakerNote(in, static_cast<uint32_t>(note.size()), little);
    TMemoryStream out(std::vector<uint8_t>(8, 0));
    out.SetPosition(8);
    const int32_t written = first.WriteMakerNote(out);
    if (written <= 0) return 0;
    out.SetPosition(8);
    TTagsHandler second;
    second.ParseMakerNote(out, static_cast<uint32_t>(written), true);
    if (second.Entries().size() != first.Entries().size()) std::abort();
    return 0;
}
