// A JPEG's extended XMP joined into its packet, for the files that hold the whole packet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imageio/metadata/XmpExtension.h"

using namespace velorin;

namespace {

// The identifier is 32 characters, and AddPart writes it bare, with no length or terminator. The
// foreign identifier in the cases below therefore has 32 characters too.
const std::string kGuid = "04B9E48040A30A6308713BD1E4223B41";
// The pdf prefix is declared on the description itself, so the description still makes sense after
// it is lifted out of this wrapper. The text `declared` below is the opposite case.
const std::string kExtension =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"><pdf:Title>Long</pdf:Title>"
    "</rdf:Description></rdf:RDF></x:xmpmeta>";

// The start tag of the description is left open before guidProperty, so the argument has to supply
// the closing ">". An attribute ends with it, an element begins with it, and ">" alone gives an
// empty description.
std::string Packet(const std::string& guidProperty)
{
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\"" +
           guidProperty + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// One extension segment: signature, identifier, full length, offset, then the text's part.
void AddPart(TMarkerList& markers, const std::string& guid, const std::string& text, size_t from, size_t size,
             size_t full)
{
    std::vector<uint8_t> p(std::begin("http://ns.adobe.com/xmp/extension/"), std::end("http://ns.adobe.com/xmp/extension/"));
    p.insert(p.end(), guid.begin(), guid.end());
    // The full length goes first, then the offset, each as four bytes with the highest first: 300
    // is written as 00 00 01 2C.
    for (const size_t v : {full, from})
        for (int shift = 24; shift >= 0; shift -= 8) p.push_back(static_cast<uint8_t>(v >> shift));
    p.insert(p.end(), text.begin() + static_cast<std::ptrdiff_t>(from),
             text.begin() + static_cast<std::ptrdiff_t>(from + size));
    // The length is narrowed to 16 bits, so header and part together must stay below 65536 bytes.
    // The texts here are a few hundred.
    markers.Add(0xE1, p.data(), static_cast<uint16_t>(p.size()));
}

TEST(XmpExtension, JoinsWhenEveryPartIsThere)
{
    const std::string attribute = " xmpNote:HasExtendedXMP=\"" + kGuid + "\">";
    const std::string element = "><xmpNote:HasExtendedXMP>" + kGuid + "</xmpNote:HasExtendedXMP>";
    // Both prefixes are declared on the outer element, and a description moved out alone would
    // lose them. Identifier and length are right in this case, so only the declarations can cause
    // the refusal.
    const std::string declared = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"r\" xmlns:pdf=\"p\">"
                                 "<rdf:Description rdf:about=\"\"><pdf:Title>Long</pdf:Title></rdf:Description></rdf:RDF></x:xmpmeta>";
    // Halving rounds down and the second part takes n - half, so the two parts cover an odd length
    // as well.
    const size_t n = kExtension.size(), half = n / 2;
    struct Case {
        const char* what;
        std::string property, extension, guid;
        std::vector<std::pair<size_t, size_t>> parts;  // (from, size)
        bool joined;
    };
    const Case cases[] = {
        {"an attribute, two parts out of order", attribute, kExtension, kGuid, {{half, n - half}, {0, half}}, true},
        {"an element, one part", element, kExtension, kGuid, {{0, n}}, true},
        {"a part missing", attribute, kExtension, kGuid, {{0, half}}, false},
        {"another packet's parts", attribute, kExtension, std::string(32, 'F'), {{0, n}}, false},
        {"namespaces outside the descriptions", attribute, declared, kGuid, {{0, declared.size()}}, false},
        {"no extension named", ">", kExtension, kGuid, {{0, n}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMarkerList markers;
        // The full length is that of the whole extension even when a part is left out, which is
        // how the gap can be noticed.
        for (const auto& [from, size] : c.parts) AddPart(markers, c.guid, c.extension, from, size, c.extension.size());
        const std::string before = Packet(c.property);
        std::string packet = before;
        EXPECT_EQ(JoinExtendedXmp(markers, packet), c.joined);
        if (!c.joined) {
            // A refusal must leave the packet as it was, byte for byte.
            EXPECT_EQ(packet, before);
            continue;
        }
        // Joining also removes the property that named the extension, so the attribute case and
        // the element case end in the same text.
        std::string expected = Packet(">");
        const std::string description = kExtension.substr(kExtension.find("<rdf:Description"));
        // The extension's description goes in just before the closing tag, after the packet's own
        // description.
        expected.insert(expected.rfind("</rdf:RDF>"), description.substr(0, description.find("</rdf:RDF>")));
        EXPECT_EQ(packet, expected);
    }
}

}  // namespace
