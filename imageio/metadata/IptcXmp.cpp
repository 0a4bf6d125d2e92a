#include "imageio/metadata/IptcXmp.h"

#include <cstdint>
#include <vector>

namespace velorin {

namespace {

enum class Kind : uint8_t { Text, Alt, Bag, Seq, Date };

struct Property {
    int32_t dataset;  // of record 2
    const char* name;  // with its prefix, as the namespaces below bind them
    Kind kind;
};

const Property kProperties[] = {
    {5, "dc:title", Kind::Alt},
    {10, "photoshop:Urgency", Kind::Text},
    {15, "photoshop:Category", Kind::Text},
    {20, "photoshop:SupplementalCategories", Kind::Bag},
    {25, "dc:subject", Kind::Bag},
    {40, "photoshop:Instructions", Kind::Text},
    {55, "photoshop:DateCreated", Kind::Date},
    {80, "dc:creator", Kind::Seq},
    {85, "photoshop:AuthorsPosition", Kind::Text},
    {90, "photoshop:City", Kind::Text},
    {92, "Iptc4xmpCore:Location", Kind::Text},
    {95, "photoshop:State", Kind::Text},
    {100, "Iptc4xmpCore:CountryCode", Kind::Text},
    {101, "photoshop:Country", Kind::Text},
    {103, "photoshop:TransmissionReference", Kind::Text},
    {105, "photoshop:Headline", Kind::Text},
    {110, "photoshop:Credit", Kind::Text},
    {115, "photoshop:Source", Kind::Text},
    {116, "dc:rights", Kind::Alt},
    {120, "dc:description", Kind::Alt},
    {122, "photoshop:CaptionWriter", Kind::Text},
};

bool ValidUtf8(const std::vector<uint8_t>& s)
{
    for (size_t i = 0; i < s.size();) {
        const uint8_t c = s[i];
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((s[i + k] & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// The value as XML character data: UTF-8, the markup characters escaped, controls left out.
std::string XmlText(const std::vector<uint8_t>& value)
{
    const bool utf8 = ValidUtf8(value);
    std::string out;
    for (const uint8_t c : value) {
        if (c == 0) break;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            if (c < 0x80 || utf8) {
                out += static_cast<char>(c);
            } else {
                out += static_cast<char>(0xC0 | c >> 6);
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
    }
    return out;
}

// IPTC's CCYYMMDD as XMP's CCYY-MM-DD.
std::string XmpDate(const std::string& text)
{
    if (text.size() != 8) return text;
    for (char c : text)
        if (c < '0' || c > '9') return text;
    return text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
}

std::string Element(const Property& p, const std::vector<std::string>& values)
{
    std::string xml = "   <" + std::string(p.name) + ">";
    switch (p.kind) {
    case Kind::Text: xml += values[0]; break;
    case Kind::Date: xml += XmpDate(values[0]); break;
    case Kind::Alt: xml += "<rdf:Alt><rdf:li xml:lang=\"x-default\">" + values[0] + "</rdf:li></rdf:Alt>"; break;
    case Kind::Bag:
    case Kind::Seq: {
        const char* container = p.kind == Kind::Bag ? "rdf:Bag" : "rdf:Seq";
        xml += std::string("<") + container + ">";
        for (const std::string& v : values) xml += "<rdf:li>" + v + "</rdf:li>";
        xml += std::string("</") + container + ">";
        break;
    }
    }
    return xml + "</" + p.name + ">\n";
}

}  // namespace

bool AddIptcToXmp(const TIptcInfoList& iptc, std::string& packet)
{
    std::string properties;
    for (const Property& p : kProperties) {
        if (packet.find(p.name) != std::string::npos) continue;  // the packet has it already
        std::vector<std::string> values;
        for (int32_t i = 0; i < iptc.Count(); ++i)
            if (iptc[i].record == 2 && iptc[i].dataset == p.dataset) {
                std::string text = XmlText(iptc[i].data);
                if (!text.empty()) values.push_back(std::move(text));
            }
        if (values.empty()) continue;
        if (p.kind != Kind::Bag && p.kind != Kind::Seq) values.resize(1);
        properties += Element(p, values);
    }
    if (properties.empty()) return true;
    const size_t end = packet.rfind("</rdf:RDF>");
    if (end == std::string::npos) return false;
    packet.insert(end, "  <rdf:Description rdf:about=\"\"\n"
                       "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                       "    xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\"\n"
                       "    xmlns:Iptc4xmpCore=\"http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/\">\n" +
                           properties + "  </rdf:Description>\n ");
    return true;
}

}  // namespace velorin
