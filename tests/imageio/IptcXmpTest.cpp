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

// A date takes its time of day, when the time is IPTC's HHMMSS with or without its zone.
TEST(IptcXmp, DatesTakeTheirTimes)
{
    struct Case {
        int32_t dateSet, timeSet;
        const char *date, *time, *expected;
    };
    const Case cases[] = {
        {55, 60, "20191014", "150020+0000", "<photoshop:DateCreated>2019-10-14T15:00:20+00:00</photoshop:DateCreated>"},
        {55, 60, "20191014", "150020-0530", "<photoshop:DateCreated>2019-10-14T15:00:20-05:30</photoshop:DateCreated>"},
        {55, 60, "20191014", "150020", "<photoshop:DateCreated>2019-10-14T15:00:20</photoshop:DateCreated>"},
        {55, 60, "20191014", "15:00", "<photoshop:DateCreated>2019-10-14</photoshop:DateCreated>"},
        {55, 60, "20191014", "", "<photoshop:DateCreated>2019-10-14</photoshop:DateCreated>"},
        {62, 63, "20040226", "093000+0100", "<xmp:CreateDate>2004-02-26T09:30:00+01:00</xmp:CreateDate>"},
        {55, 63, "20040226", "093000+0100", "<photoshop:DateCreated>2004-02-26</photoshop:DateCreated>"},
    };
    for (const Case& c : cases) {
        TIptcInfoList iptc;
        Add(iptc, c.dateSet, c.date);
        if (*c.time != 0) Add(iptc, c.timeSet, c.time);
        std::string packet = kPacket;
        ASSERT_TRUE(AddIptcToXmp(iptc, packet));
        EXPECT_NE(packet.find(c.expected), std::string::npos) << c.expected << "\n" << packet;
    }
}

// A photo with IPTC and no XMP: the records make a packet of their own, which a second pass leaves.
TEST(IptcXmp, WithoutAPacketTheRecordsMakeOne)
{
    TIptcInfoList iptc;
    Add(iptc, 120, "caption");
    std::string packet;
    ASSERT_TRUE(AddIptcToXmp(iptc, packet));
    EXPECT_EQ(packet.rfind("<?xpacket begin=", 0), 0U) << packet;
    EXPECT_NE(packet.find("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">caption</rdf:li></rdf:Alt>"),
              std::string::npos);
    EXPECT_LT(packet.find("</rdf:RDF>"), packet.find("</x:xmpmeta>"));
    const std::string once = packet;
    EXPECT_TRUE(AddIptcToXmp(iptc, packet));
    EXPECT_EQ(packet, once);
    TIptcInfoList none;
    std::string empty;
    EXPECT_TRUE(AddIptcToXmp(none, empty));
    EXPECT_TRUE(empty.empty());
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
