#include "imageio/metadata/XmpLocation.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "imageio/io/ByteView.h"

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

// The prefixes the packet binds to the EXIF schema (xmlns:exif="..." or any other name).
std::vector<std::string> ExifPrefixes(const std::string& s)
{
    std::vector<std::string> prefixes;
    static const char kXmlns[] = "xmlns:";
    for (size_t at = s.find(kXmlns); at != npos; at = s.find(kXmlns, at + 1)) {
        if (at > 0 && IsNameChar(s[at - 1])) continue;
        size_t p = at + sizeof(kXmlns) - 1;
        const size_t nameStart = p;
        while (p < s.size() && IsNameChar(s[p])) ++p;
        if (p == nameStart) continue;
        const std::string name = s.substr(nameStart, p - nameStart);
        p = SkipSpaces(s, p);
        if (p >= s.size() || s[p] != '=') continue;
        p = SkipSpaces(s, p + 1);
        const size_t end = QuotedEnd(s, p);
        if (end == npos) continue;
        if (s.compare(p + 1, end - p - 2, kXmpExifNamespace) == 0 &&
            std::find(prefixes.begin(), prefixes.end(), name) == prefixes.end())
            prefixes.push_back(name);
    }
    return prefixes;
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

const char kExtensionSignature[] = "http://ns.adobe.com/xmp/extension/";  // with its zero byte: 35 bytes
constexpr size_t kExtensionHeader = sizeof(kExtensionSignature) + 32 + 4 + 4;

// One pass over the packet from its start; a removal can join what stood around it into a new
// name, so the search goes on from just before where the removal was.
Cut RemoveOnce(std::string& packet)
{
    Cut result = Cut::Skipped;
    for (const std::string& prefix : ExifPrefixes(packet)) {
        const std::string needle = prefix + ":GPS";
        for (size_t at = packet.find(needle); at != npos; at = packet.find(needle, at)) {
            if (at > 0 && IsNameChar(packet[at - 1])) {
                at += needle.size();
                continue;
            }
            size_t end = at + needle.size();
            while (end < packet.size() && IsNameChar(packet[end])) ++end;
            size_t resume = end;
            switch (RemoveProperty(packet, at, packet.substr(at, end - at), resume)) {
            case Cut::Skipped: at = resume; break;
            case Cut::Removed:
                result = Cut::Removed;
                at = resume > needle.size() ? resume - needle.size() : 0;
                break;
            case Cut::Broken: return Cut::Broken;
            }
        }
    }
    return result;
}

}  // namespace

bool RemoveXmpLocation(std::string& packet)
{
    bool changed = false;
    // Until a pass finds nothing: what one removal joins may even bind another prefix.
    for (;;) {
        switch (RemoveOnce(packet)) {
        case Cut::Skipped: return changed;
        case Cut::Removed: changed = true; break;
        case Cut::Broken: packet.clear(); return true;
        }
    }
}

bool RemoveExtendedXmpWithLocation(TMarkerList& markers)
{
    // The parts of each packet by its identifier: (offset, index) in the list.
    std::map<std::string, std::vector<std::pair<uint32_t, int32_t>>> packets;
    for (int32_t i = 0; i < markers.Count(); ++i) {
        const ByteView payload(markers.Data(i), markers.Size(i));
        if (markers.Code(i) != 0xE1 || !payload.Equals(0, kExtensionSignature, sizeof(kExtensionSignature)) ||
            !payload.Has(0, kExtensionHeader))
            continue;
        uint32_t offset = 0;
        payload.U32BE(kExtensionHeader - 4, offset);
        const std::string guid(reinterpret_cast<const char*>(payload.Data()) + sizeof(kExtensionSignature), 32);
        packets[guid].emplace_back(offset, i);
    }
    std::vector<int32_t> doomed;
    for (auto& [guid, parts] : packets) {
        std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string text;
        for (const auto& [offset, i] : parts)
            text.append(reinterpret_cast<const char*>(markers.Data(i)) + kExtensionHeader, markers.Size(i) - kExtensionHeader);
        if (text.find("GPS") == npos) continue;
        for (const auto& part : parts) doomed.push_back(part.second);
    }
    std::sort(doomed.begin(), doomed.end());
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) markers.Delete(*it);
    return !doomed.empty();
}

}  // namespace velorin
