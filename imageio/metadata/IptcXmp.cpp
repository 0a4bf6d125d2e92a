#include "imageio/metadata/IptcXmp.h"

#include <cstdint>
#include <vector>

#include "imageio/io/Utf8.h"

namespace velorin {

namespace {

enum class Kind : uint8_t { Text, Alt, Bag, Seq, Date };

struct Property {
    int32_t dataset;  // of record 2
    const char* name;  // with its prefix, as the namespaces below bind them
    Kind kind;
    int32_t timeDataset = 0;  // a date's time of day, which XMP holds in the same value
};

const Property kProperties[] = {
    {5, "dc:title", Kind::Alt},
    {10, "photoshop:Urgency", Kind::Text},
    {15, "photoshop:Category", Kind::Text},
    {20, "photoshop:SupplementalCategories", Kind::Bag},
    {25, "dc:subject", Kind::Bag},
    {40, "photoshop:Instructions", Kind::Text},
    {55, "photoshop:DateCreated", Kind::Date, 60},
    {62, "xmp:CreateDate", Kind::Date, 63},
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

// The value as XML character data: UTF-8, the markup characters escaped, controls left out.
std::string XmlText(const std::vector<uint8_t>& value)
{
    const bool utf8 = IsUtf8(value.data(), value.size());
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

bool Digits(const std::string& text, size_t from, size_t count)
{
    if (text.size() < from + count) return false;
    for (size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// IPTC's CCYYMMDD and HHMMSS±HHMM as XMP's CCYY-MM-DDThh:mm:ss±hh:mm; a time not of that form
// is left out.
std::string XmpDate(const std::string& date, const std::string& time)
{
    if (date.size() != 8 || !Digits(date, 0, 8)) return date;
    std::string xmp = date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
    const bool zoned = time.size() == 11 && (time[6] == '+' || time[6] == '-') && Digits(time, 7, 4);
    if (!Digits(time, 0, 6) || (time.size() != 6 && !zoned)) return xmp;
    xmp.append(1, 'T').append(time, 0, 2).append(1, ':').append(time, 2, 2).append(1, ':').append(time, 4, 2);
    if (zoned) xmp.append(time, 6, 3).append(1, ':').append(time, 9, 2);
    return xmp;
}

// The first value of a dataset, as XML text; empty without one.
std::string FirstText(const TIptcInfoList& iptc, int32_t dataset)
{
    for (int32_t i = 0; i < iptc.Count(); ++i)
        if (iptc[i].record == 2 && iptc[i].dataset == dataset) return XmlText(iptc[i].data);
    return {};
}

std::string Element(const Property& p, const std::vector<std::string>& values, const std::string& time)
{
    std::string xml = "   <" + std::string(p.name) + ">";
    switch (p.kind) {
    case Kind::Text: xml += values[0]; break;
    case Kind::Date: xml += XmpDate(values[0], time); break;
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
        properties += Element(p, values, p.timeDataset != 0 ? FirstText(iptc, p.timeDataset) : std::string());
    }
    if (properties.empty()) return true;
    if (packet.empty())
        packet = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                 "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                 " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                 " </rdf:RDF>\n"
                 "</x:xmpmeta>\n"
                 "<?xpacket end=\"w\"?>";
    const size_t end = packet.rfind("</rdf:RDF>");
    if (end == std::string::npos) return false;
    packet.insert(end, "  <rdf:Description rdf:about=\"\"\n"
                       "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                       "    xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\"\n"
                       "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                       "    xmlns:Iptc4xmpCore=\"http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/\">\n" +
                           properties + "  </rdf:Description>\n ");
    return true;
}

}  // namespace velorin
