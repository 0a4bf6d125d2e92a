// Taking the location out, on arbitrary bytes; the first byte picks the part (and a maker note's
// layout). A note of a layout that holds location entries: once they are removed none is left and
// a second removal finds nothing; moved 1,000 bytes on, it is read there again. An XMP packet: a second removal
// changes nothing. A JPEG copied around its picture: a copy that is written begins with a start of
// image and ends with an end of image, and copying it again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "imageio/jpeg/JpegSegmentCopy.h"
#include "imageio/metadata/MakerNote.h"
#include "imageio/metadata/XmpLocation.h"

using namespace velorin;

namespace {

bool HoldsLocation(const TTagsHandler& h)
{
    const std::vector<uint16_t>& tags = h.Layout().locationTags;
    for (const TTagsHandler::Entry& e : h.Entries())
        for (uint16_t t : tags)
            if (e.tag == t) return true;
    return false;
}

void Note(uint8_t pick, const uint8_t* data, size_t size)
{
    std::vector<const TExifMakerNoteDeviceInfo*> layouts;
    for (const auto& layout : KnownMakerNoteLayouts())
        if (!layout.locationTags.empty()) layouts.push_back(&layout);
    const TExifMakerNoteDeviceInfo& layout = *layouts[(pick >> 2) % layouts.size()];
    const ByteOrder order = pick & 0x80 ? ByteOrder::Little : ByteOrder::Big;
    std::vector<uint8_t> note(layout.header.begin(), layout.header.end());
    note.insert(note.end(), data, data + size);
    std::vector<uint8_t> tiff(8, 0);
    tiff.insert(tiff.end(), data, data + size);
    const uint32_t at = static_cast<uint32_t>(tiff.size());
    tiff.insert(tiff.end(), note.begin(), note.end());
    tiff.insert(tiff.end(), data, data + size);

    TTagsHandler first;
    first.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(note.size()), order);
    if (first.Empty()) return;
    const size_t before = first.Entries().size();
    const bool removed = first.RemoveLocationTags();
    if (HoldsLocation(first) || removed != (first.Entries().size() < before) || first.RemoveLocationTags()) std::abort();

    const uint32_t moved = at + 1000;
    const std::vector<uint8_t> bytes = first.BytesAt(moved);
    std::vector<uint8_t> again(moved, 0);
    again.insert(again.end(), bytes.begin(), bytes.end());
    TTagsHandler second;
    second.ParseMakerNote(ByteView(again.data(), again.size()), moved, first.Size(), order);
}

void Xmp(const uint8_t* data, size_t size)
{
    std::string packet(reinterpret_cast<const char*>(data), size);
    RemoveXmpLocation(packet);
    const std::string once = packet;
    if (RemoveXmpLocation(packet) || packet != once) std::abort();
}

void Copy(const uint8_t* data, size_t size)
{
    TMarkerList markers;
    markers.Add(0xFE, reinterpret_cast<const uint8_t*>("comment"), 7);
    TMemoryStream in(std::vector<uint8_t>(data, data + size)), out;
    if (CopyJpegAroundSegments(in, out, markers) != TJpegCopyResult::Written) return;
    const std::vector<uint8_t>& copy = out.Bytes();
    if (copy.size() < 4 || copy[0] != 0xFF || copy[1] != 0xD8 || copy[copy.size() - 2] != 0xFF || copy.back() != 0xD9)
        std::abort();
    TMemoryStream again(copy), second;
    if (CopyJpegAroundSegments(again, second, markers) != TJpegCopyResult::Written || second.Bytes() != copy) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    switch (data[0] % 3) {
    case 0: Note(data[0], data + 1, size - 1); break;
    case 1: Xmp(data + 1, size - 1); break;
    default: Copy(data + 1, size - 1); break;
    }
    return 0;
}
