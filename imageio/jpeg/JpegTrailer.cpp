#include "imageio/jpeg/JpegTrailer.h"

#include <algorithm>
#include <cstdint>

#include "imageio/io/ByteView.h"
#include "imageio/io/Stream.h"
#include "imageio/jpeg/JpegReader.h"
#include "imageio/metadata/XmpLocation.h"

namespace velorin {

namespace {

// Larger files are left as they are: no camera writes one, and reading it whole would cost more
// than the photo's own load.
constexpr int64_t kLargestLookedAt = int64_t{256} << 20;
constexpr size_t kLongestBlock = 65535;

// Where the first scan's segment begins, from the start of image: what stands before it is the
// file's own metadata, read as such.
size_t FirstScan(const ByteView& view, size_t start)
{
    size_t at = start + 2;
    for (;;) {
        uint8_t ff = 0, code = 0;
        uint16_t length = 0;
        if (!view.U8(at, ff) || ff != 0xFF || !view.U8(at + 1, code)) return at;
        if (code == 0xFF) {
            ++at;
            continue;
        }
        if (code == 0xDA || !view.U16BE(at + 2, length) || length < 2) return at;
        at += 2 + length;
    }
}

bool ExifWithGpsAt(const std::string& text, size_t at)
{
    const std::string block = text.substr(at, kLongestBlock);
    return block.find(std::string("\x88\x25\x00\x04", 4)) != std::string::npos ||
           block.find(std::string("\x25\x88\x04\x00", 4)) != std::string::npos;
}

}  // namespace

bool JpegTrailerHoldsLocation(const std::string& fileName)
{
    std::string text;
    try {
        TFileStream in(fileName, TFileStream::OpenRead);
        const int64_t size = in.Size();
        if (size <= 0 || size > kLargestLookedAt) return false;
        const int64_t start = FindJpegStart(in);
        if (start < 0) return false;
        text.resize(static_cast<size_t>(size));
        in.SetPosition(0);
        if (in.Read(text.data(), text.size()) != text.size()) return false;
    } catch (const EFileError&) {
        return false;  // read by the load already; a file gone since is the copy's error
    }
    const ByteView view(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    size_t start = 0;
    while (start + 1 < text.size() && !(text[start] == '\xFF' && text[start + 1] == '\xD8')) ++start;
    const size_t from = FirstScan(view, start);
    const std::string exif("Exif\0\0", 6);
    for (size_t at = text.find(exif, from); at != std::string::npos; at = text.find(exif, at + exif.size()))
        if (ExifWithGpsAt(text, at)) return true;
    for (size_t at = text.find("<x:xmpmeta", from); at != std::string::npos; at = text.find("<x:xmpmeta", at + 10)) {
        const size_t end = text.find("</x:xmpmeta>", at);
        if (XmpHoldsLocation(text.substr(at, end == std::string::npos ? std::string::npos : end + 12 - at))) return true;
    }
    return false;
}

}  // namespace velorin
