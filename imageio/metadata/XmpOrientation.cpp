#include "imageio/metadata/XmpOrientation.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "imageio/metadata/XmpText.h"

namespace velorin {

namespace {

constexpr std::string_view kTiffNamespace = "http://ns.adobe.com/tiff/1.0/";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':' || u >= 0x80;
}

size_t SkipSpaces(const std::string& s, size_t at)
{
    while (at < s.size() && IsSpace(s[at])) ++at;
    return at;
}

// The quoted value after `= ` at `at`: its first position and its end; false when there is none.
bool QuotedValue(const std::string& s, size_t at, size_t& first, size_t& end)
{
    at = SkipSpaces(s, at);
    if (at >= s.size() || s[at] != '=') return false;
    at = SkipSpaces(s, at + 1);
    if (at >= s.size() || (s[at] != '"' && s[at] != '\'')) return false;
    first = at + 1;
    end = s.find(s[at], first);
    return end != std::string::npos;
}

// The prefixes the packet binds to the TIFF namespace (xmlns:tiff="http://ns.adobe.com/tiff/1.0/").
std::vector<std::string> TiffPrefixes(const std::string& s)
{
    static constexpr std::string_view kDeclaration = "xmlns:";
    std::vector<std::string> prefixes;
    for (size_t at = s.find(kDeclaration); at != std::string::npos; at = s.find(kDeclaration, at + 1)) {
        if (at > 0 && IsNameChar(s[at - 1])) continue;
        const size_t name = at + kDeclaration.size();
        size_t nameEnd = name;
        while (nameEnd < s.size() && IsNameChar(s[nameEnd]) && s[nameEnd] != ':') ++nameEnd;
        size_t first, end;
        if (nameEnd == name || !QuotedValue(s, nameEnd, first, end)) continue;
        if (std::string_view(s).substr(first, end - first) != kTiffNamespace) continue;
        std::string prefix = s.substr(name, nameEnd - name);
        if (std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end()) prefixes.push_back(std::move(prefix));
    }
    return prefixes;
}

}  // namespace

int SetXmpOrientation(std::string& packet, int value)
{
    // A packet in UTF-16 or UTF-32 is set in UTF-8, and left so only where a property was set.
    std::string utf8;
    if (XmpAsUtf8(packet, utf8) == TXmpEncoding::Wide) {
        const int set = SetXmpOrientation(utf8, value);
        if (set > 0) packet = std::move(utf8);
        return set;
    }
    const std::string text = std::to_string(value);
    int set = 0;
    for (const std::string& prefix : TiffPrefixes(packet)) {
        const std::string name = prefix + ":Orientation";
        for (size_t at = packet.find(name); at != std::string::npos; at = packet.find(name, at + 1)) {
            const size_t nameEnd = at + name.size();
            if (at == 0 || nameEnd >= packet.size() || IsNameChar(packet[nameEnd])) continue;
            size_t first = 0, end = 0;
            if (packet[at - 1] == '<') {
                // An element: its text up to the closing tag, unless it is empty or holds markup.
                const size_t close = packet.find('>', nameEnd);
                if (close == std::string::npos || packet[close - 1] == '/') continue;
                first = close + 1;
                end = packet.find("</" + name, first);
                if (end == std::string::npos || packet.find('<', first) < end) continue;
            } else if (IsSpace(packet[at - 1])) {
                if (!QuotedValue(packet, nameEnd, first, end)) continue;
            } else {
                continue;
            }
            packet.replace(first, end - first, text);
            at = first;
            ++set;
        }
    }
    return set;
}

}  // namespace velorin
