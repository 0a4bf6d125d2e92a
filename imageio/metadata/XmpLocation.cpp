#include "imageio/metadata/XmpLocation.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "imageio/metadata/XmpExtension.h"
#include "imageio/metadata/XmpText.h"

namespace velorin {

const char kXmpExifNamespace[] = "http://ns.adobe.com/exif/1.0/";

namespace {

constexpr size_t npos = std::string::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Bytes of UTF-8 sequences count as name characters, as XML's letters beyond ASCII do.
bool IsNameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || u >= 0x80;
}

size_t SkipSpaces(const std::string& s, size_t at)
{
    while (at < s.size() && IsSpace(s[at])) ++at;
    return at;
}

// The quoted value starting at `at`: the position after its closing quote, or npos.
size_t QuotedEnd(const std::string& s, size_t at)
{
    if (at >= s.size() || (s[at] != '"' && s[at] != '\'')) return npos;
    const size_t close = s.find(s[at], at + 1);
    return close == npos ? npos : close + 1;
}

// The position after the '>' of the tag whose '<' stands at `at`, quoted values stepped over.
size_t TagEnd(const std::string& s, size_t at)
{
    for (size_t p = at + 1; p < s.size();) {
        if (s[p] == '>') return p + 1;
        if (s[p] == '"' || s[p] == '\'') {
            p = QuotedEnd(s, p);
            if (p == npos) return npos;
            continue;
        }
        ++p;
    }
    return npos;
}

// Whether a property's local name says that it holds a position: the GPS properties of any schema
// (the EXIF schema's, a drone maker's GpsLatitude) and a latitude, longitude, altitude, elevation
// or coordinates under any name (Darwin Core's decimalLatitude and verbatimCoordinates, a drone's
// AbsoluteAltitude, IPTC Extension's location structures' fields). Place names typed by people
// (a city, a country) are none of these.
bool IsPositionName(const std::string& local)
{
    std::string lower(local);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    if (lower.rfind("gps", 0) == 0 || lower == "footprintwkt") return true;
    for (const char* word : {"latitude", "longitude", "altitude", "elevation", "coordinates"})
        if (lower.find(word) != npos) return true;
    return false;
}

// Whether `at` lies inside a tag's markup rather than in text between tags.
bool InsideTag(const std::string& s, size_t at)
{
    const size_t open = s.rfind('<', at);
    const size_t close = s.rfind('>', at);
    return open != npos && (close == npos || close < open);
}

enum class Cut { Skipped, Removed, Broken };

// The property named `name` whose name starts at `at`: an attribute (with the spaces before it),
// or an element from its '<' to the end of its closing tag (with the indentation before it).
Cut RemoveProperty(std::string& s, size_t at, const std::string& name, size_t& resume)
{
    const size_t nameEnd = at + name.size();
    resume = nameEnd;
    if (at > 0 && s[at - 1] == '<') {
        const size_t open = at - 1;
        const size_t end = TagEnd(s, open);
        if (end == npos) return Cut::Broken;
        size_t cutEnd = end;
        if (s[end - 2] != '/') {
            const std::string closing = "</" + name;
            size_t close = s.find(closing, end);
            while (close != npos && close + closing.size() < s.size() && IsNameChar(s[close + closing.size()]))
                close = s.find(closing, close + 1);
            if (close == npos) return Cut::Broken;
            const size_t gt = s.find('>', close);
            if (gt == npos) return Cut::Broken;
            cutEnd = gt + 1;
        }
        size_t cutStart = open;
        while (cutStart > 0 && (s[cutStart - 1] == ' ' || s[cutStart - 1] == '\t')) --cutStart;
        if (cutStart > 0 && s[cutStart - 1] == '\n') --cutStart;
        if (cutStart > 0 && s[cutStart - 1] == '\r') --cutStart;
        s.erase(cutStart, cutEnd - cutStart);
        resume = cutStart;
        return Cut::Removed;
    }
    if (at > 0 && s[at - 1] == '/' && at > 1 && s[at - 2] == '<') return Cut::Broken;  // a closing tag alone
    if (at == 0 || !IsSpace(s[at - 1]) || !InsideTag(s, at)) return Cut::Skipped;  // text, not markup
    size_t p = SkipSpaces(s, nameEnd);
    if (p >= s.size() || s[p] != '=') return Cut::Broken;
    const size_t end = QuotedEnd(s, SkipSpaces(s, p + 1));
    if (end == npos) return Cut::Broken;
    size_t cutStart = at;
    while (cutStart > 0 && IsSpace(s[cutStart - 1])) --cutStart;
    s.erase(cutStart, end - cutStart);
    resume = cutStart;
    return Cut::Removed;
}

// One pass over the packet from its start, over every qualified name in it; a removal can join
// what stood around it into a new name, so the search goes on from just before where it was.
Cut RemoveOnce(std::string& packet)
{
    Cut result = Cut::Skipped;
    for (size_t colon = packet.find(':'); colon != npos; colon = packet.find(':', colon + 1)) {
        size_t start = colon;
        while (start > 0 && IsNameChar(packet[start - 1])) --start;
        size_t end = colon + 1;
        while (end < packet.size() && IsNameChar(packet[end])) ++end;
        if (start == colon || end == colon + 1 || packet.compare(start, colon - start, "xmlns") == 0) continue;
        if (!IsPositionName(packet.substr(colon + 1, end - colon - 1))) continue;
        size_t resume = end;
        switch (RemoveProperty(packet, start, packet.substr(start, end - start), resume)) {
        case Cut::Skipped: colon = end - 1; break;
        case Cut::Removed:
            result = Cut::Removed;
            colon = resume > 0 ? resume - 1 : 0;
            break;
        case Cut::Broken: return Cut::Broken;
        }
    }
    return result;
}

// The characters of a geo URI after its scheme: numbers, separators and parameters.
bool IsGeoUriChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c != 0 && std::strchr(".,;=+-_%", c) != nullptr);
}

// A geo URI ("geo:50.08,14.42;u=35") in a value, whatever property holds it: the coordinates go,
// the property stays empty. True when one was found.
bool RemoveGeoUris(std::string& packet)
{
    bool changed = false;
    for (size_t at = packet.find("geo:"); at != npos; at = packet.find("geo:", at)) {
        const size_t value = at + 4;
        const bool uri = (at == 0 || !IsNameChar(packet[at - 1])) && value < packet.size() &&
                         ((packet[value] >= '0' && packet[value] <= '9') || packet[value] == '-' || packet[value] == '+');
        if (!uri) {
            at = value;
            continue;
        }
        size_t end = value;
        while (end < packet.size() && IsGeoUriChar(packet[end])) ++end;
        packet.erase(at, end - at);
        changed = true;
    }
    return changed;
}

bool RemoveUtf8Location(std::string& packet)
{
    bool changed = false;
    // Until a pass finds nothing: what one removal joins may make another name, or another URI.
    for (;;) {
        const bool uri = RemoveGeoUris(packet);
        const Cut cut = RemoveOnce(packet);
        if (cut == Cut::Broken) {
            packet.clear();
            return true;
        }
        if (!uri && cut == Cut::Skipped) return changed;
        changed = true;
    }
}

}  // namespace

bool RemoveXmpLocation(std::string& packet)
{
    // A packet in UTF-16 or UTF-32 is read, and when it held a position left, in UTF-8, which every
    // container takes (a JPEG's XMP segment is meant to be UTF-8 anyway).
    std::string utf8;
    bool changed = false;
    switch (XmpAsUtf8(packet, utf8)) {
    case TXmpEncoding::Utf8:
        changed = RemoveUtf8Location(packet);
        break;
    case TXmpEncoding::Broken:
        packet.clear();
        return true;
    case TXmpEncoding::Wide:
        if (!RemoveUtf8Location(utf8)) return false;
        packet = std::move(utf8);
        changed = true;
        break;
    }
    // What is left must read as UTF-8: markup that now begins as a wide packet does is no packet.
    if (changed && !packet.empty() && XmpAsUtf8(packet, utf8) != TXmpEncoding::Utf8) packet.clear();
    return changed;
}

bool XmpHoldsLocation(const std::string& packet)
{
    std::string copy = packet;
    return RemoveXmpLocation(copy);
}

bool RemoveExtendedXmpWithLocation(TMarkerList& markers)
{
    // The parts of each packet by its identifier: (offset, index) in the list.
    std::map<std::string, std::vector<std::pair<uint32_t, int32_t>>> packets;
    for (const TXmpExtensionPart& part : XmpExtensionParts(markers)) packets[part.guid].emplace_back(part.offset, part.index);
    std::vector<int32_t> doomed;
    for (auto& [guid, parts] : packets) {
        std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string text;
        for (const auto& [offset, i] : parts)
            text.append(reinterpret_cast<const char*>(markers.Data(i)) + kXmpExtensionHeader, markers.Size(i) - kXmpExtensionHeader);
        if (!XmpHoldsLocation(text)) continue;
        for (const auto& part : parts) doomed.push_back(part.second);
    }
    std::sort(doomed.begin(), doomed.end());
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) markers.Delete(*it);
    return !doomed.empty();
}

}  // namespace velorin
