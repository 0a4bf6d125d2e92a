#include "imageio/metadata/XmpText.h"

#include <cstdint>

#include "imageio/io/ByteView.h"
#include "imageio/io/Utf8.h"

namespace velorin {

namespace {

struct TWide {
    int unit = 1;  // bytes per code unit: 1 (UTF-8), 2 or 4
    bool big = false;
    size_t skip = 0;  // the byte-order mark
};

TWide Detect(const std::string& p)
{
    const auto b = [&](size_t i) { return i < p.size() ? static_cast<uint8_t>(p[i]) : 0x100u; };
    if (b(0) == 0x00 && b(1) == 0x00 && b(2) == 0xFE && b(3) == 0xFF) return {4, true, 4};
    if (b(0) == 0xFF && b(1) == 0xFE && b(2) == 0x00 && b(3) == 0x00) return {4, false, 4};
    if (b(0) == 0xFE && b(1) == 0xFF) return {2, true, 2};
    if (b(0) == 0xFF && b(1) == 0xFE) return {2, false, 2};
    if (b(0) == 0x00 && b(1) == 0x00 && b(2) == 0x00 && b(3) == '<') return {4, true, 0};
    if (b(0) == '<' && b(1) == 0x00 && b(2) == 0x00 && b(3) == 0x00) return {4, false, 0};
    if (b(0) == 0x00 && b(1) == '<') return {2, true, 0};
    if (b(0) == '<' && b(1) == 0x00) return {2, false, 0};
    return {};
}

// The caller has made sure the unit's bytes are there.
uint32_t Unit(const std::string& p, size_t at, const TWide& w)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(p.data()) + at;
    const ByteOrder order = w.big ? ByteOrder::Big : ByteOrder::Little;
    return w.unit == 2 ? Load16(bytes, order) : Load32(bytes, order);
}

}  // namespace

TXmpEncoding XmpAsUtf8(const std::string& packet, std::string& utf8)
{
    const TWide w = Detect(packet);
    if (w.unit == 1) return TXmpEncoding::Utf8;
    // Writers pad a packet with zeros; they carry no text.
    size_t end = packet.size();
    while (end > w.skip && packet[end - 1] == '\0') --end;
    end = w.skip + (end - w.skip + static_cast<size_t>(w.unit) - 1) / static_cast<size_t>(w.unit) * static_cast<size_t>(w.unit);
    if (end > packet.size()) return TXmpEncoding::Broken;
    utf8.clear();
    utf8.reserve((end - w.skip) / static_cast<size_t>(w.unit));
    // The mark goes with the encoding; the packet's own begin="..." keeps its mark as a character.
    for (size_t at = w.skip; at < end; at += static_cast<size_t>(w.unit)) {
        uint32_t c = Unit(packet, at, w);
        if (w.unit == 2 && c >= 0xD800 && c < 0xDC00) {
            at += 2;
            if (at >= end) return TXmpEncoding::Broken;
            const uint32_t low = Unit(packet, at, w);
            if (low < 0xDC00 || low >= 0xE000) return TXmpEncoding::Broken;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        } else if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
            return TXmpEncoding::Broken;
        }
        AppendUtf8(c, utf8);
    }
    return TXmpEncoding::Wide;
}

}  // namespace velorin
