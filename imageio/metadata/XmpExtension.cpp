#include "imageio/metadata/XmpExtension.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "imageio/io/ByteView.h"

namespace velorin {

namespace {

constexpr size_t npos = std::string::npos;
const char kSignature[] = "http://ns.adobe.com/xmp/extension/";  // with its zero byte: 35 bytes
constexpr size_t kGuidSize = 32;
static_assert(kXmpExtensionHeader == sizeof(kSignature) + kGuidSize + 4 + 4);

// Where the packet names its extension: the property's span (with the space before an attribute)
// and the identifier. False without one, or when its markup cannot be followed.
bool FindGuidProperty(const std::string& packet, size_t& from, size_t& to, std::string& guid)
{
    const size_t name = packet.find(":HasExtendedXMP");
    if (name == npos) return false;
    const size_t start = packet.find_last_of(" \t\r\n<", name);
    if (start == npos) return false;
    const size_t nameEnd = name + 15;
    if (packet[start] == '<') {
        const std::string close = "</" + packet.substr(start + 1, nameEnd - start - 1) + ">";
        if (nameEnd >= packet.size() || packet[nameEnd] != '>') return false;
        const size_t end = packet.find(close, nameEnd);
        if (end == npos) return false;
        guid = packet.substr(nameEnd + 1, end - nameEnd - 1);
        from = start;
        to = end + close.size();
    } else {
        if (nameEnd + 2 > packet.size() || packet[nameEnd] != '=') return false;
        const char quote = packet[nameEnd + 1];
        const size_t end = quote == '"' || quote == '\'' ? packet.find(quote, nameEnd + 2) : npos;
        if (end == npos) return false;
        guid = packet.substr(nameEnd + 2, end - nameEnd - 2);
        from = start;
        to = end + 1;
    }
    return guid.size() == kGuidSize;
}

// The extension's text from its parts, which must cover its full length, each from where the
// last ended; empty otherwise.
std::string ExtensionText(const TMarkerList& markers, const std::string& guid)
{
    std::vector<std::pair<uint32_t, int32_t>> parts;  // (offset, index in the list)
    uint32_t full = 0;
    for (const TXmpExtensionPart& part : XmpExtensionParts(markers)) {
        if (part.guid != guid) continue;
        if (full != 0 && part.full != full) return {};
        full = part.full;
        parts.emplace_back(part.offset, part.index);
    }
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (const auto& [offset, i] : parts) {
        if (offset != text.size()) return {};
        text.append(reinterpret_cast<const char*>(markers.Data(i)) + kXmpExtensionHeader, markers.Size(i) - kXmpExtensionHeader);
    }
    return text.size() == full ? text : std::string();
}

size_t Count(const std::string& s, const std::string& what, size_t end)
{
    size_t n = 0;
    for (size_t at = s.find(what); at != npos && at < end; at = s.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

std::vector<TXmpExtensionPart> XmpExtensionParts(const TMarkerList& markers)
{
    std::vector<TXmpExtensionPart> parts;
    for (int32_t i = 0; i < markers.Count(); ++i) {
        const ByteView payload(markers.Data(i), markers.Size(i));
        TXmpExtensionPart part{};
        if (markers.Code(i) != 0xE1 || !payload.Equals(0, kSignature, sizeof(kSignature)) ||
            !payload.U32BE(kXmpExtensionHeader - 8, part.full) || !payload.U32BE(kXmpExtensionHeader - 4, part.offset))
            continue;
        part.guid.assign(reinterpret_cast<const char*>(payload.Data()) + sizeof(kSignature), kGuidSize);
        part.index = i;
        parts.push_back(std::move(part));
    }
    return parts;
}

bool JoinExtendedXmp(const TMarkerList& markers, std::string& packet)
{
    size_t from = 0, to = 0;
    std::string guid;
    if (!FindGuidProperty(packet, from, to, guid)) return false;
    const std::string extension = ExtensionText(markers, guid);
    const size_t rdf = extension.find("<rdf:RDF");
    const size_t begin = rdf == npos ? npos : extension.find('>', rdf);
    const size_t end = extension.rfind("</rdf:RDF>");
    if (begin == npos || end == npos || end < begin) return false;
    // Only the envelope's own namespaces may be declared outside the descriptions.
    if (Count(extension, "xmlns:", begin) != Count(extension, "xmlns:x=", begin) + Count(extension, "xmlns:rdf=", begin))
        return false;
    const size_t close = packet.rfind("</rdf:RDF>");
    if (close == npos || close < to) return false;
    packet.insert(close, extension, begin + 1, end - begin - 1);
    packet.erase(from, to - from);
    return true;
}

}  // namespace velorin
