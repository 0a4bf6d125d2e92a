// IPTC records as XMP's IPTC core, for the files that hold XMP but not IPTC.
#include <gtest/gtest.h>

#include <string>

#include "imageio/metadata/IptcXmp.h"

using namespace velorin;

namespace {

const std::string kPacket =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt>"
    "<rdf:li xml:lang=\"x-default\">Kept</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta>";

void Add(TIptcInfoList& list, int32_t dataset, const std::string& text)
{
    list.Add(2, dataset, static_cast<int32_t>(text.size()), reinterpret_cast<const uint8_t*>(text.data()));
}

TEST(IptcXmp, DatasetsBecomeTheirPropertiesOnce)
{
    TIptcInfoList iptc;
    Add(iptc, 5, "Other title");   // the packet has a title: it stays the packet's
    Add(iptc, 25, "one");
    Add(iptc, 25, "two & <three>");
    Add(iptc, 80, "Petr");
    Add(iptc, 55, "20040226");
    Add(iptc, 90, "Br\xFCnn");      // Latin-1
    Add(iptc, 101, "Česko");       // UTF-8
    std::string packet = kPacket;
    ASSERT_TRUE(AddIptcToXmp(iptc, packet));
    EXPECT_EQ(packet.find("Other title"), std::string::npos);
    EXPECT_NE(packet.find("<dc:subject><rdf:Bag><rdf:li>one</rdf:li><rdf:li>two &amp; &lt;three&gt;</rdf:li></rdf:Bag>"),
              std::string::npos);
    EXPECT_NE(packet.find("<dc:creator><rdf:Seq><rdf:li>Petr</rdf:li></rdf:Seq></dc:creator>"), std::string::npos);
    EXPECT_NE(packet.find("<photoshop:DateCreated>2004-02-26</photoshop:DateCreated>"), std::string::npos);
    EXPECT_NE(packet.find("<photoshop:City>Br\xC3\xBCnn</photoshop:City>"), std::string::npos);
    EXPECT_NE(packet.find("<photoshop:Country>Česko</photoshop:Country>"), std::string::npos);
    EXPECT_LT(packet.find("photoshop:Country"), packet.rfind("</rdf:RDF>"));
    // A second pass finds every property there.
    const std::string once = packet;
    EXPECT_TRUE(AddIptcToXmp(iptc, packet));
    EXPECT_EQ(packet, once);
}

TEST(IptcXmp, APacketWithoutRdfTakesNothing)
{
    TIptcInfoList iptc;
    Add(iptc, 120, "caption");
    std::string broken = "<x:xmpmeta/>";
    EXPECT_FALSE(AddIptcToXmp(iptc, broken));
    EXPECT_EQ(broken, "<x:xmpmeta/>");
    TIptcInfoList none;
    EXPECT_TRUE(AddIptcToXmp(none, broken));
}

}  // namespace
