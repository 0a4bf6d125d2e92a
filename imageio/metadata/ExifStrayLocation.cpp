#include "imageio/metadata/ExifStrayLocation.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "imageio/io/ByteView.h"
#include "imageio/metadata/ExifSignature.h"
#include "imageio/metadata/XmpLocation.h"

namespace velorin {

namespace {

constexpr uint16_t kGpsPointer = 34853;

bool RemoveTag(std::vector<TExifEntry>& entries, uint16_t tag)
{
    const auto before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const TExifEntry& e) { return e.tag == tag; }), entries.end());
    return entries.size() != before;
}

// An APP1 segment of the thumbnail that holds a position: EXIF with a GPS pointer entry (its tag and
// the type LONG, in either byte order) anywhere in it, or XMP with a position.
bool HoldsPosition(const uint8_t* payload, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(payload), size);
    if (IsExifBlock(payload, size))
        return bytes.find(std::string("\x88\x25\x00\x04", 4)) != std::string::npos ||
               bytes.find(std::string("\x25\x88\x04\x00", 4)) != std::string::npos;
    return XmpHoldsLocation(bytes);
}

// The JPEG stream without its APP1 segments that hold a position; the segments before the first
// that is not APPn or COM are looked at, the rest copied as it stands.
bool StripJpeg(std::vector<uint8_t>& jpeg)
{
    const ByteView view(jpeg.data(), jpeg.size());
    uint16_t marker = 0;
    if (!view.U16BE(0, marker) || marker != 0xFFD8) return false;
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    size_t at = 2;
    bool changed = false;
    for (;;) {
        uint16_t length = 0;
        if (!view.U16BE(at, marker) || (marker & 0xFF00) != 0xFF00 || !(marker >= 0xFFE0 || marker == 0xFFFE) ||
            !view.U16BE(at + 2, length) || length < 2 || !view.Has(at + 2, length))
            break;
        const size_t end = at + 2 + length;
        if (marker == 0xFFE1 && HoldsPosition(jpeg.data() + at + 4, length - 2u)) changed = true;
        else out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    if (!changed) return false;
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
    jpeg = std::move(out);
    return true;
}

void SetLong(TExifEntry& e, uint32_t v, ByteOrder order)
{
    if (e.value.size() != 4) return;
    for (int i = 0; i < 4; ++i) e.value[order == ByteOrder::Little ? i : 3 - i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

bool RemoveStrayGpsPointers(TExifSourceIfds& source)
{
    bool removed = RemoveTag(source.exif, kGpsPointer);
    removed = RemoveTag(source.interop, kGpsPointer) || removed;
    return RemoveTag(source.ifd1, kGpsPointer) || removed;
}

bool RemoveThumbnailLocation(TExifSourceIfds& source)
{
    const auto jpegEntry = std::find_if(source.ifd1.begin(), source.ifd1.end(), [](const TExifEntry& e) { return e.tag == 513; });
    if (jpegEntry == source.ifd1.end() || source.thumbnailChunks.size() != 1 || !StripJpeg(source.thumbnailChunks[0])) return false;
    for (TExifEntry& e : source.ifd1)
        if (e.tag == 514 && e.type == 4) SetLong(e, static_cast<uint32_t>(source.thumbnailChunks[0].size()), source.order);
    return true;
}

}  // namespace velorin
