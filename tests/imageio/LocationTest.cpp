// Where a photo was taken, taken out of its metadata: the GPS IFD, XMP's GPS properties and the
// location entries of maker notes, everything else left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TiffBlockBuilder.h"
#include "imageio/IOParams.h"
#include "imageio/jpeg/JpegThumbnailCodec.h"
#include "imageio/metadata/ExifBlock.h"
#include "imageio/metadata/XmpBlock.h"
#include "imageio/metadata/XmpLocation.h"
#include "imageio/metadata/tiff/IfdReader.h"

using namespace velorin;
using velorin::test::TiffBlockBuilder;

namespace {

const TJpegThumbnailCodec kThumbnails;

std::string Describe(const std::string& body)
{
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">" + body +
           "</rdf:RDF></x:xmpmeta>";
}

bool Contains(const std::vector<uint8_t>& bytes, const std::string& text)
{
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// ASCII with its terminating zero.
std::vector<uint8_t> Text(const std::string& s)
{
    std::vector<uint8_t> v(s.begin(), s.end());
    v.push_back(0);
    return v;
}

}  // namespace

TEST(XmpLocation, PositionsInAnySchemaLeaveThePacket)
{
    const std::string ns = " xmlns:exif=\"http://ns.adobe.com/exif/1.0/\"";
    struct Case {
        const char* what;
        std::string before, after;
    } cases[] = {
        {"attributes, both quotes",
         "<rdf:Description rdf:about=\"\"" + ns + " exif:GPSLatitude=\"50,5.123N\" exif:ExposureTime=\"1/60\" exif:GPSLongitude='14,25.1E'/>",
         "<rdf:Description rdf:about=\"\"" + ns + " exif:ExposureTime=\"1/60\"/>"},
        {"elements, the one named like a longer one's start",
         "<rdf:Description" + ns + ">\n <exif:GPSLatitudeRef>N</exif:GPSLatitudeRef>\n <exif:GPSLatitude>50,5.123N</exif:GPSLatitude>\n"
         " <exif:ExposureTime>1/60</exif:ExposureTime>\n</rdf:Description>",
         "<rdf:Description" + ns + ">\n <exif:ExposureTime>1/60</exif:ExposureTime>\n</rdf:Description>"},
        {"an element holding markup, and an empty one",
         "<rdf:Description" + ns + "><exif:GPSVersionID><rdf:Seq><rdf:li>2</rdf:li></rdf:Seq></exif:GPSVersionID>"
         "<exif:GPSAltitude rdf:resource=\"a>b\"/><exif:Flash>0</exif:Flash></rdf:Description>",
         "<rdf:Description" + ns + "><exif:Flash>0</exif:Flash></rdf:Description>"},
        {"another prefix for the schema",
         "<rdf:Description xmlns:e='http://ns.adobe.com/exif/1.0/' e:GPSSpeed=\"3\"><e:GPSTrack>7</e:GPSTrack></rdf:Description>",
         "<rdf:Description xmlns:e='http://ns.adobe.com/exif/1.0/'></rdf:Description>"},
        // A position in any schema goes: a drone maker's, IPTC Extension's places, Darwin Core's.
        {"a drone maker's schema",
         "<rdf:Description xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\" drone-dji:GpsLatitude=\"50.08\""
         " drone-dji:GpsLongtitude=\"14.42\" drone-dji:AbsoluteAltitude=\"+301.2\" drone-dji:RelativeAltitude=\"+60\""
         " drone-dji:FlightYawDegree=\"12\"/>",
         "<rdf:Description xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\" drone-dji:FlightYawDegree=\"12\"/>"},
        {"IPTC Extension's location shown, its place names kept",
         "<rdf:Description" + ns + "><Iptc4xmpExt:LocationShown><rdf:Bag><rdf:li rdf:parseType=\"Resource\">"
         "<Iptc4xmpExt:City>Praha</Iptc4xmpExt:City><exif:GPSLatitude>50,5.1N</exif:GPSLatitude>"
         "<Iptc4xmpExt:GPSLongitude>14,25.2E</Iptc4xmpExt:GPSLongitude></rdf:li></rdf:Bag></Iptc4xmpExt:LocationShown>"
         "</rdf:Description>",
         "<rdf:Description" + ns + "><Iptc4xmpExt:LocationShown><rdf:Bag><rdf:li rdf:parseType=\"Resource\">"
         "<Iptc4xmpExt:City>Praha</Iptc4xmpExt:City></rdf:li></rdf:Bag></Iptc4xmpExt:LocationShown></rdf:Description>"},
        {"Darwin Core",
         "<rdf:Description dwc:decimalLatitude=\"50.08\" dwc:locality=\"Hradcany\"><dwc:verbatimCoordinates>50 5 N 14 25 E"
         "</dwc:verbatimCoordinates><dwc:verbatimElevation>300 m</dwc:verbatimElevation></rdf:Description>",
         "<rdf:Description dwc:locality=\"Hradcany\"></rdf:Description>"},
        {"a GPS name of another schema, and one whose prefix is not bound",
         "<rdf:Description xmlns:my=\"urn:other\" my:GPSLatitude=\"1\" exif:GPSLongitude=\"2\" my:Lens=\"3\"/>",
         "<rdf:Description xmlns:my=\"urn:other\" my:Lens=\"3\"/>"},
        {"a geo URI in any value",
         "<rdf:Description><dc:coverage>geo:50.0875,14.4213;u=35</dc:coverage><dc:relation rdf:resource='geo:-1,2'/>"
         "<dc:source>geo:hradcany</dc:source></rdf:Description>",
         "<rdf:Description><dc:coverage></dc:coverage><dc:relation rdf:resource=''/><dc:source>geo:hradcany</dc:source>"
         "</rdf:Description>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string packet = Describe(c.before);
        EXPECT_TRUE(RemoveXmpLocation(packet));
        EXPECT_EQ(packet, Describe(c.after));
    }

    // Left alone: a name in the text of a value, place names, a packet without any position.
    const std::string unchanged[] = {
        Describe("<rdf:Description xmlns:my=\"urn:other\"" + ns + "><dc:description>exif:GPSLatitude"
                 "</dc:description></rdf:Description>"),
        Describe("<rdf:Description photoshop:City=\"Praha\" photoshop:Country=\"Czechia\" Iptc4xmpCore:Location=\"Hrad\"/>"),
        std::string(),
    };
    for (std::string packet : unchanged) {
        const std::string before = packet;
        EXPECT_FALSE(RemoveXmpLocation(packet));
        EXPECT_EQ(packet, before);
    }

    // Markup that cannot be followed around a GPS property: the packet goes rather than the location stays.
    for (std::string packet : {Describe("<rdf:Description" + ns + "><exif:GPSLatitude>50,5N</rdf:Description>"),
                               Describe("<rdf:Description" + ns + " exif:GPSLatitude=50/>")}) {
        EXPECT_TRUE(RemoveXmpLocation(packet));
        EXPECT_TRUE(packet.empty());
    }
}

TEST(XmpLocation, ExtendedPartsMentioningGpsLeaveTheMarkerList)
{
    // Two extended packets in two parts each, the word split between the first one's parts, which
    // stand in the file in reverse order; the main packet and the other extended one stay.
    auto part = [](char id, uint32_t offset, const std::string& text) {
        // Signature, packet identifier, full length (left 0) and this part's offset.
        std::string p("http://ns.adobe.com/xmp/extension/", 35);
        p.append(32, id).append(7, '\0').push_back(static_cast<char>(offset));
        p += text;
        return std::vector<uint8_t>(p.begin(), p.end());
    };
    TMarkerList markers;
    const std::vector<uint8_t> main = BuildXmpBlock(Describe(""));
    const std::vector<std::vector<uint8_t>> parts = {part('A', 8, "S=\"1\"/>"), main, part('B', 0, "<x:a b='c'/>"),
                                                     part('A', 0, "<e:a e:GP"), part('B', 12, "<x:d/>")};
    for (const auto& p : parts) markers.Add(0xE1, p.data(), static_cast<uint16_t>(p.size()));
    EXPECT_TRUE(RemoveExtendedXmpWithLocation(markers));
    ASSERT_EQ(markers.Count(), 3);
    EXPECT_EQ(markers.Payload(0), parts[1]);
    EXPECT_EQ(markers.Payload(1), parts[2]);
    EXPECT_EQ(markers.Payload(2), parts[4]);
    EXPECT_FALSE(RemoveExtendedXmpWithLocation(markers));
}

TEST(Location, GpsIfdLeavesTheBlockAndEverythingElseStays)
{
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "II" : "MM");
        const TiffBlockBuilder b(little);
        const std::vector<uint8_t> block =
            b.Build({b.Ascii(271, "Maker"), b.Ascii(272, "Model 1")}, {b.Rational(33434, 1, 60), b.Short(0xA001, 1)},
                    {b.Bytes(0, 1, {2, 3, 0, 0}), b.Ascii(1, "N"), b.Rationals(2, {{50, 1}, {5, 1}, {7380, 1000}}), b.Ascii(3, "E"),
                     b.Rationals(4, {{14, 1}, {25, 1}, {1234, 1000}}), b.Short(0x9999, 5)});
        TIOParams params;
        ASSERT_TRUE(ParseExifBlock(block.data(), block.size(), params, kThumbnails));
        ASSERT_TRUE(params.ExifSourceIfds.hasGps);
        const TChangedSegments changed = params.StripLocation();
        EXPECT_TRUE(changed.exif);
        EXPECT_FALSE(changed.xmp);
        const std::vector<uint8_t> rebuilt = BuildExifBlock(params, kThumbnails);

        TIOParams again;
        ASSERT_TRUE(ParseExifBlock(rebuilt.data(), rebuilt.size(), again, kThumbnails));
        EXPECT_FALSE(again.ExifSourceIfds.hasGps);
        EXPECT_TRUE(again.ExifSourceIfds.gps.empty());
        EXPECT_EQ(again.ExifGpsLatitudeRef, "");
        EXPECT_EQ(again.ExifMake, "Maker");
        EXPECT_EQ(again.ExifModel, "Model 1");
        EXPECT_EQ(again.ExifExposureTime, 1.0 / 60);
        EXPECT_EQ(again.ExifColorSpace, 1);
        // No GPS pointer in IFD0 either.
        const ByteView tiff(rebuilt.data() + 6, rebuilt.size() - 6);
        TTiffHeader header;
        ASSERT_TRUE(ReadTiffHeader(tiff, 0, header));
        const auto ifd0 = TIfdReader(tiff, header.order, kTiffHeaderSize).Entries(header.firstIfd);
        EXPECT_EQ(FindTag(ifd0, 34853), nullptr);
        EXPECT_NE(FindTag(ifd0, 34665), nullptr);

        // Nothing to take out the second time.
        EXPECT_FALSE(again.StripLocation().exif);
    }
}

TEST(Location, MakerNoteLocationEntriesLeaveTheirNote)
{
    // Each note holds a number, location entries whose values lie after the IFD, and a text after
    // them, which must still read the same once the entries before it have gone.
    // The note's place in the TIFF structure: far enough in that its values' positions cannot also
    // be read as counting from the note itself.
    const uint32_t at = 600;
    auto place = [](const char* s) {
        std::vector<uint8_t> v(72, 0);
        std::memcpy(v.data(), s, std::strlen(s));
        return v;
    };
    std::vector<uint8_t> nikonLocation = {'0', '1', '0', '0', 1, 'C', 'Z', 'E', 0};
    const std::string hradcany = "Hradcany";
    nikonLocation.insert(nikonLocation.end(), hradcany.begin(), hradcany.end());
    nikonLocation.resize(nikonLocation.size() + 60, 0);
    const TiffBlockBuilder ii(true), mm(false);
    struct Case {
        const char* layout;
        std::vector<uint8_t> note;
        ByteOrder blockOrder;
        std::vector<uint16_t> gone;
    } cases[] = {
        {"Panasonic",
         ii.MakerNote(std::string("Panasonic\0\0\0", 12),
                      {ii.Short(0x0001, 7), ii.Bytes(0x0069, 7, place("Ceska republika")), ii.Bytes(0x006D, 7, place("Praha Hradcany")),
                       ii.Bytes(0x006F, 7, place("Hrad")), ii.Bytes(0x0074, 2, Text("Lens of Lumix"))},
                      at),
         ByteOrder::Little, {0x0069, 0x006D, 0x006F}},
        {"Nikon type 3",
         mm.MakerNote(std::string("Nikon\0\x02\x10\0\0MM\0\x2a\0\0\0\x08", 18),
                      {mm.Bytes(0x0001, 7, {'0', '2', '1', '0'}), mm.Bytes(0x0039, 7, nikonLocation),
                       mm.Bytes(0x0080, 2, Text("Image adjustment"))},
                      -10),
         ByteOrder::Little, {0x0039}},
        {"Nikon type 3",
         ii.MakerNote(std::string("Nikon\0\x02\0\0\0II\x2a\0\x08\0\0\0", 18),
                      {ii.Bytes(0x0001, 7, {'0', '2', '0', '0'}), ii.Bytes(0x0039, 7, nikonLocation),
                       ii.Bytes(0x0080, 2, Text("Image adjustment"))},
                      -10),
         ByteOrder::Big, {0x0039}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.layout);
        std::vector<uint8_t> tiff(at, 0xEE);
        tiff.insert(tiff.end(), c.note.begin(), c.note.end());
        TTagsHandler h;
        h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(c.note.size()), c.blockOrder);
        ASSERT_EQ(h.Layout().name, c.layout);
        const size_t before = h.Entries().size();
        ASSERT_TRUE(h.RemoveLocationTags());
        EXPECT_EQ(h.Entries().size(), before - c.gone.size());
        EXPECT_FALSE(h.RemoveLocationTags());

        // Moved 1000 bytes on, as a rebuilt block moves it: read its first IFD back.
        std::vector<uint8_t> moved(at + 1000, 0xEE);
        const std::vector<uint8_t> bytes = h.BytesAt(at + 1000);
        moved.insert(moved.end(), bytes.begin(), bytes.end());
        EXPECT_FALSE(Contains(bytes, "Hradcany"));
        EXPECT_FALSE(Contains(bytes, "Ceska"));
        TTagsHandler read;
        read.ParseMakerNote(ByteView(moved.data(), moved.size()), at + 1000, h.Size(), c.blockOrder);
        ASSERT_EQ(read.Entries().size(), before - c.gone.size());
        for (const auto& e : read.Entries())
            EXPECT_EQ(std::count(c.gone.begin(), c.gone.end(), e.tag), 0) << e.tag;
        // The text after the removed entries still reads where its entry points.
        const TTagsHandler::Entry& last = read.Entries().back();
        ASSERT_EQ(last.type, 2);
        const std::string expected = c.layout == std::string("Panasonic") ? "Lens of Lumix" : "Image adjustment";
        EXPECT_TRUE(Contains(bytes, expected));
        const size_t noteAt = at + 1000;
        const size_t base = c.layout == std::string("Panasonic") ? 0 : noteAt + 10;
        const size_t textAt = base + last.value;
        ASSERT_LE(textAt + expected.size(), moved.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(moved.data() + textAt), expected.size()), expected);
        // A note counting from the TIFF start closes the gap the removed entries leave after its IFD
        // (readers take values standing apart from it for wrong positions); the others stay put.
        const size_t original = static_cast<size_t>(std::search(c.note.begin(), c.note.end(), expected.begin(), expected.end()) - c.note.begin());
        const size_t gap = c.layout == std::string("Panasonic") ? 12 * c.gone.size() : 0;
        EXPECT_EQ(textAt - noteAt, original - gap);
    }

    // A layout that holds no location is left as it was.
    const std::vector<uint8_t> fuji = ii.MakerNote(std::string("FUJIFILM\x0c\0\0\0", 12), {ii.Bytes(0x0069, 2, Text("not a place here"))}, 0);
    std::vector<uint8_t> tiff(at, 0xEE);
    tiff.insert(tiff.end(), fuji.begin(), fuji.end());
    TTagsHandler h;
    h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(fuji.size()), ByteOrder::Little);
    EXPECT_FALSE(h.RemoveLocationTags());
    EXPECT_EQ(h.BytesAt(500), fuji);
}

TEST(Location, OnlyTheFirstExifSegmentStays)
{
    const TiffBlockBuilder b(true);
    const std::vector<uint8_t> first = b.Build({b.Ascii(271, "First")});
    const std::vector<uint8_t> second = b.Build({b.Ascii(271, "Second")}, {}, {b.Ascii(1, "N")});
    TIOParams params;
    params.JpegMarkers.Add(0xE1, first.data(), static_cast<uint16_t>(first.size()));
    params.JpegMarkers.Add(0xFE, reinterpret_cast<const uint8_t*>("note"), 4);
    params.JpegMarkers.Add(0xE1, second.data(), static_cast<uint16_t>(second.size()));
    ASSERT_TRUE(ParseExifBlock(first.data(), first.size(), params, kThumbnails));
    params.StripLocation();
    ASSERT_EQ(params.JpegMarkers.Count(), 2);
    EXPECT_EQ(params.JpegMarkers.Payload(0), first);
    EXPECT_EQ(params.JpegMarkers.Code(1), 0xFE);
}
