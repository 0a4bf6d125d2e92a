// Where a photo was taken, taken out of its metadata: the GPS IFD, XMP's GPS properties and the
// location entries of maker notes, everything else left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "TiffBlockBuilder.h"
#include "imageio/IOParams.h"
#include "imageio/jpeg/JpegThumbnailCodec.h"
#include "imageio/metadata/ExifBlock.h"
#include "imageio/metadata/ExifStrayLocation.h"
#include "imageio/metadata/FlirGps.h"
#include "imageio/metadata/PhotoshopXmp.h"
#include "imageio/metadata/XmpBlock.h"
#include "imageio/metadata/XmpLocation.h"
#include "imageio/metadata/XmpOrientation.h"
#include "imageio/metadata/XmpText.h"
#include "imageio/metadata/tiff/IfdReader.h"

using namespace velorin;
using velorin::test::TiffBlockBuilder;

namespace {

// The tests below hand this one codec to both ParseExifBlock and BuildExifBlock. It is const, so
// no test can change it for the next.
const TJpegThumbnailCodec kThumbnails;

// Wraps `body` in the same xmpmeta and RDF shell on the way in and in the expected result. An
// exact comparison of two described packets therefore also proves that the shell was left alone.
std::string Describe(const std::string& body)
{
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">" + body +
           "</rdf:RDF></x:xmpmeta>";
}

// A plain byte search that takes no notice of structure. It finds text in value bytes that no
// entry points at any more, which reading the metadata back would not show.
bool Contains(const std::vector<uint8_t>& bytes, const std::string& text)
{
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// ASCII with its terminating zero.
std::vector<uint8_t> Text(const std::string& s)
{
    // The zero counts towards the entry's length, so "Lens of Lumix" becomes 14 bytes. That is
    // over the four bytes an IFD entry holds inline, which puts the text after the IFD where its
    // position can be checked.
    std::vector<uint8_t> v(s.begin(), s.end());
    v.push_back(0);
    return v;
}

}  // namespace

// The packets are compared as whole strings, so the white space around a removed property matters
// as much as the property. An attribute takes the blank before it along, and an element takes one
// line break and indent, leaving no gap where it stood. Place names stay, while altitudes and
// coordinates go. A geo URI is emptied but its element or attribute is kept, and only where
// numbers follow the scheme: "geo:-1,2" goes, "geo:hradcany" stays.
TEST(XmpLocation, PositionsInAnySchemaLeaveThePacket)
{
    const std::string ns = " xmlns:exif=\"http://ns.adobe.com/exif/1.0/\"";
    // Each case aims at one way a simple text search goes wrong. GPSLatitude is also the start of
    // GPSLatitudeRef, the ">" in rdf:resource="a>b" does not end its tag, and a GPSVersionID
    // element with nested markup has to go up to its own closing tag.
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
        // RemoveXmpLocation edits the string in place and returns whether it changed anything, so
        // both the result and the text are checked.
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
    // The loop variable is a copy because the call takes a string it may change. The first packet
    // names exif:GPSLatitude inside a description's text, which is a value and no property. The
    // empty string counts as holding nothing and gives false.
    for (std::string packet : unchanged) {
        const std::string before = packet;
        EXPECT_FALSE(RemoveXmpLocation(packet));
        EXPECT_EQ(packet, before);
    }

    // Markup that cannot be followed around a GPS property: the packet goes rather than the location stays.
    for (std::string packet : {Describe("<rdf:Description" + ns + "><exif:GPSLatitude>50,5N</rdf:Description>"),
                               Describe("<rdf:Description" + ns + " exif:GPSLatitude=50/>")}) {
        // True together with an empty string means the whole packet was given up. The first packet
        // never closes its GPSLatitude element and the second has an attribute value without
        // quotes, so neither shows where the property ends.
        EXPECT_TRUE(RemoveXmpLocation(packet));
        EXPECT_TRUE(packet.empty());
    }
}

namespace {

// The packet in UTF-16 or UTF-32 of the byte order asked, with a byte-order mark or without.
std::string Wide(const std::string& ascii, int unit, bool big, bool mark)
{
    std::string out;
    // Writes one code unit byte by byte, the highest first for big-endian. With two-byte units
    // 0xFEFF gives FE FF in big-endian order (shifts 8, then 0) and FF FE in little-endian order.
    const auto put = [&](uint32_t c) {
        for (int i = 0; i < unit; ++i) out += static_cast<char>(c >> 8 * (big ? unit - 1 - i : i));
    };
    if (mark) put(0xFEFF);
    // The cast keeps a char above 0x7F from being sign-extended into a huge code unit. One char
    // becomes one unit, so the input has to be ASCII for the result to be the same text.
    for (char c : ascii) put(static_cast<uint8_t>(c));
    return out;
}

}  // namespace

// A packet need not be UTF-8: the positions of a UTF-16 or UTF-32 one go as well (the packet then
// in UTF-8), one without any is left as it was, and one that is not whole characters goes.
TEST(XmpLocation, WidePacketsAreReadToo)
{
    const std::string ns = " xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"";
    // `before` loses its position and must come out as `after`. `plain` has the same text as
    // `after` but goes in as a packet of its own, to show that one without a position is not even
    // converted.
    const std::string before = Describe("<rdf:Description" + ns + " exif:GPSLatitude=\"50,5N\" tiff:Orientation=\"6\"/>");
    const std::string after = Describe("<rdf:Description" + ns + " tiff:Orientation=\"6\"/>");
    const std::string plain = Describe("<rdf:Description" + ns + " tiff:Orientation=\"6\"/>");
    for (const int unit : {2, 4})
        for (const bool big : {false, true})
            for (const bool mark : {false, true}) {
                SCOPED_TRACE(std::to_string(unit * 8) + (big ? " big" : " little") + (mark ? " with a mark" : ""));
                // Six zero bytes follow the text as padding. That is three whole units in UTF-16
                // but one and a half in UTF-32, so a zero tail that does not fill its last unit
                // must not make the packet count as broken. The result is compared without the
                // padding.
                std::string packet = Wide(before, unit, big, mark) + std::string(6, '\0');
                EXPECT_TRUE(XmpHoldsLocation(packet));
                EXPECT_TRUE(RemoveXmpLocation(packet));
                EXPECT_EQ(packet, after);
                std::string clean = Wide(plain, unit, big, mark);
                const std::string kept = clean;
                // Finding nothing leaves the wide bytes exactly as they were. The orientation edit
                // that follows does change the packet, and so turns it into UTF-8 just as a
                // removal does.
                EXPECT_FALSE(RemoveXmpLocation(clean));
                EXPECT_EQ(clean, kept);
                EXPECT_EQ(SetXmpOrientation(clean, 1), 1);
                EXPECT_EQ(clean, Describe("<rdf:Description" + ns + " tiff:Orientation=\"1\"/>"));
            }
    // A lone high surrogate: not text that can be read.
    std::string broken = Wide("<x:xmpmeta exif:GPSLatitude='1'", 2, false, true);
    // In little-endian order the bytes 00 D8 are the unit 0xD800, which needs a low surrogate
    // after it. The length of 2 has to be given because a C string would end at the leading zero.
    broken += std::string("\x00\xD8", 2);
    EXPECT_TRUE(RemoveXmpLocation(broken));
    EXPECT_TRUE(broken.empty());
    // A removal that leaves what begins as a wide packet leaves nothing: a second finds nothing.
    std::string joined("<geo:5N-Nikon\0\x01\0-,-", 18);
    EXPECT_TRUE(RemoveXmpLocation(joined));
    EXPECT_TRUE(joined.empty());
    // An emptied packet is valid input and reports no change, so the removal can be repeated
    // without a different outcome.
    EXPECT_FALSE(RemoveXmpLocation(joined));
    // Non-ASCII characters come over whole.
    std::string utf8;
    // After the little-endian mark FF FE come "<", then 0D 01 for U+010D, then the pair D83D DE00,
    // which joins to U+1F600. In UTF-8 these take one, two and four bytes. The length of 10 is
    // needed because of the zero bytes inside.
    ASSERT_EQ(XmpAsUtf8(std::string("\xFF\xFE<\0\x0D\x01\x3D\xD8\x00\xDE", 10), utf8), TXmpEncoding::Wide);
    EXPECT_EQ(utf8, "<\xC4\x8D\xF0\x9F\x98\x80");
}

TEST(XmpLocation, ExtendedPartsMentioningGpsLeaveTheMarkerList)
{
    // Two extended packets in two parts each, the word split between the first one's parts, which
    // stand in the file in reverse order; the main packet and the other extended one stay.
    auto part = [](char id, uint32_t offset, const std::string& text) {
        // Signature, packet identifier, full length (left 0) and this part's offset.
        std::string p("http://ns.adobe.com/xmp/extension/", 35);
        // The 35 bytes before this are the signature's 34 characters and its zero. The 32
        // identifier characters follow, then eight bytes for length and offset. Seven of those are
        // zero and the last is the offset's low byte, so a test offset must stay below 256.
        p.append(32, id).append(7, '\0').push_back(static_cast<char>(offset));
        p += text;
        return std::vector<uint8_t>(p.begin(), p.end());
    };
    TMarkerList markers;
    const std::vector<uint8_t> main = BuildXmpBlock(Describe(""));
    // Neither part of packet A holds the word GPS: one ends in "e:GP" and the other starts with
    // "S=". It shows up only when parts with the same identifier are put in the order of their
    // offsets. Packet B is split too, but has nothing to find.
    const std::vector<std::vector<uint8_t>> parts = {part('A', 8, "S=\"1\"/>"), main, part('B', 0, "<x:a b='c'/>"),
                                                     part('A', 0, "<e:a e:GP"), part('B', 12, "<x:d/>")};
    for (const auto& p : parts) markers.Add(0xE1, p.data(), static_cast<uint16_t>(p.size()));
    EXPECT_TRUE(RemoveExtendedXmpWithLocation(markers));
    // Both parts of A go, since half a packet could not be read. The three segments left keep
    // their order in the file, so they are parts 1, 2 and 4 of the list above.
    ASSERT_EQ(markers.Count(), 3);
    EXPECT_EQ(markers.Payload(0), parts[1]);
    EXPECT_EQ(markers.Payload(1), parts[2]);
    EXPECT_EQ(markers.Payload(2), parts[4]);
    EXPECT_FALSE(RemoveExtendedXmpWithLocation(markers));
}

// The removal works on the parsed parameters, not on the block's bytes. The order is therefore
// parse, strip, build, and the rebuilt block is then parsed into fresh parameters, so that nothing
// left over from the first parse can hide a position still written.
TEST(Location, GpsIfdLeavesTheBlockAndEverythingElseStays)
{
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "II" : "MM");
        const TiffBlockBuilder b(little);
        // The three lists are IFD0, the Exif IFD and the GPS IFD. The entry 0x9999 is no known GPS
        // tag and shows that the IFD goes as a whole rather than tag by tag.
        const std::vector<uint8_t> block =
            b.Build({b.Ascii(271, "Maker"), b.Ascii(272, "Model 1")}, {b.Rational(33434, 1, 60), b.Short(0xA001, 1)},
                    {b.Bytes(0, 1, {2, 3, 0, 0}), b.Ascii(1, "N"), b.Rationals(2, {{50, 1}, {5, 1}, {7380, 1000}}), b.Ascii(3, "E"),
                     b.Rationals(4, {{14, 1}, {25, 1}, {1234, 1000}}), b.Short(0x9999, 5)});
        TIOParams params;
        ASSERT_TRUE(ParseExifBlock(block.data(), block.size(), params, kThumbnails));
        ASSERT_TRUE(params.ExifSourceIfds.hasGps);
        // The result names the kinds of segment that changed. Nothing but an EXIF block was
        // loaded, so `xmp` has to stay false.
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
        // The view starts six bytes in, past the "Exif\0\0" signature, because offsets in a TIFF
        // structure count from its header.
        TTiffHeader header;
        ASSERT_TRUE(ReadTiffHeader(tiff, 0, header));
        const auto ifd0 = TIfdReader(tiff, header.order, kTiffHeaderSize).Entries(header.firstIfd);
        // The GPS pointer is looked up in the raw entries because a pointer left behind might lead
        // nowhere and go unseen in the parsed fields. The Exif pointer, 34665, must still be
        // there, or an IFD0 that had lost everything would pass as well.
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
    // Gives a fixed field of 72 bytes with zeros after the text. The text has to be shorter than
    // that, as the copy does not check it.
    auto place = [](const char* s) {
        std::vector<uint8_t> v(72, 0);
        std::memcpy(v.data(), s, std::strlen(s));
        return v;
    };
    // With the text and 60 zeros this makes 77 bytes, far too long to be held inside an IFD entry.
    // The place name therefore lies in the note's value area.
    std::vector<uint8_t> nikonLocation = {'0', '1', '0', '0', 1, 'C', 'Z', 'E', 0};
    const std::string hradcany = "Hradcany";
    nikonLocation.insert(nikonLocation.end(), hradcany.begin(), hradcany.end());
    nikonLocation.resize(nikonLocation.size() + 60, 0);
    const TiffBlockBuilder ii(true), mm(false);
    // The last argument of MakerNote sets what value positions count from: 600 is added for
    // Panasonic, which counts from the TIFF start, and 10 is taken off for Nikon, which counts
    // from the TIFF header ten bytes into its note. Both Nikon cases give the block the opposite
    // byte order to the note's, so the order has to come from the note's own header.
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
        // Which tags hold a location depends on the layout, so the test stops here if the note was
        // not recognised.
        ASSERT_EQ(h.Layout().name, c.layout);
        const size_t before = h.Entries().size();
        ASSERT_TRUE(h.RemoveLocationTags());
        EXPECT_EQ(h.Entries().size(), before - c.gone.size());
        EXPECT_FALSE(h.RemoveLocationTags());

        // Moved 1000 bytes on, as a rebuilt block moves it: read its first IFD back.
        std::vector<uint8_t> moved(at + 1000, 0xEE);
        // BytesAt writes the note for the position it is given. It must be the position where the
        // bytes are then put and parsed, 1600 here, since Panasonic's value positions would
        // otherwise be off by the difference.
        const std::vector<uint8_t> bytes = h.BytesAt(at + 1000);
        moved.insert(moved.end(), bytes.begin(), bytes.end());
        // Taking the entries out of the IFD is not enough: the bytes they pointed at must be gone
        // from the note as well.
        EXPECT_FALSE(Contains(bytes, "Hradcany"));
        EXPECT_FALSE(Contains(bytes, "Ceska"));
        TTagsHandler read;
        read.ParseMakerNote(ByteView(moved.data(), moved.size()), at + 1000, h.Size(), c.blockOrder);
        ASSERT_EQ(read.Entries().size(), before - c.gone.size());
        for (const auto& e : read.Entries())
            EXPECT_EQ(std::count(c.gone.begin(), c.gone.end(), e.tag), 0) << e.tag;
        // The text after the removed entries still reads where its entry points.
        const TTagsHandler::Entry& last = read.Entries().back();
        // The text has tag type 2 and is longer than four bytes, so the entry's value is a
        // position and not the text itself. The steps below depend on that.
        ASSERT_EQ(last.type, 2);
        const std::string expected = c.layout == std::string("Panasonic") ? "Lens of Lumix" : "Image adjustment";
        EXPECT_TRUE(Contains(bytes, expected));
        const size_t noteAt = at + 1000;
        const size_t base = c.layout == std::string("Panasonic") ? 0 : noteAt + 10;
        const size_t textAt = base + last.value;
        // Checked before the read, since a wrongly adjusted position would otherwise take the
        // comparison outside the buffer.
        ASSERT_LE(textAt + expected.size(), moved.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(moved.data() + textAt), expected.size()), expected);
        // A note counting from the TIFF start closes the gap the removed entries leave after its IFD
        // (readers take values standing apart from it for wrong positions); the others stay put.
        const size_t original = static_cast<size_t>(std::search(c.note.begin(), c.note.end(), expected.begin(), expected.end()) - c.note.begin());
        // An IFD entry takes 12 bytes, so Panasonic's three removed ones let the text move 36
        // bytes closer to the note's start. The room of the removed values, 72 bytes each, is not
        // closed up. In a Nikon note the text keeps its place.
        const size_t gap = c.layout == std::string("Panasonic") ? 12 * c.gone.size() : 0;
        EXPECT_EQ(textAt - noteAt, original - gap);
    }

    // A layout that holds no location is left as it was.
    const std::vector<uint8_t> fuji = ii.MakerNote(std::string("FUJIFILM\x0c\0\0\0", 12), {ii.Bytes(0x0069, 2, Text("not a place here"))}, 0);
    std::vector<uint8_t> tiff(at, 0xEE);
    tiff.insert(tiff.end(), fuji.begin(), fuji.end());
    TTagsHandler h;
    h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(fuji.size()), ByteOrder::Little);
    // Tag 0x0069 is a location in the Panasonic note above but not in this layout, so a tag number
    // alone decides nothing. The bytes come out the same at 500 as they went in at 600 because
    // this note's positions count from its own start.
    EXPECT_FALSE(h.RemoveLocationTags());
    EXPECT_EQ(h.BytesAt(500), fuji);
}

// Only the first EXIF segment is parsed into the parameters, so a position in a later one would
// not be reached by stripping them. The later segment therefore goes whole, while the first, which
// holds no position, and the comment stay byte for byte.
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

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A Photoshop image resource: "8BIM", its number, an empty name, its size and data, padded to even.
std::vector<uint8_t> Resource(uint16_t id, const std::string& data)
{
    std::vector<uint8_t> r = {'8', 'B', 'I', 'M', static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id), 0, 0};
    // The size is written as four big-endian bytes and leaves out the padding byte added below for
    // data of odd length.
    for (int shift = 24; shift >= 0; shift -= 8) r.push_back(static_cast<uint8_t>(data.size() >> shift));
    r.insert(r.end(), data.begin(), data.end());
    if (data.size() % 2) r.push_back(0);
    return r;
}

std::vector<uint8_t> Photoshop(std::initializer_list<std::vector<uint8_t>> resources)
{
    std::vector<uint8_t> block = Bytes(std::string("Photoshop 3.0", 14));
    for (const auto& r : resources) block.insert(block.end(), r.begin(), r.end());
    return block;
}

}  // namespace

// Removing the position shortens the XMP, so the resource's size and padding must be written anew
// and the resources after it move up. The expected block is built with the same helper from the
// cleaned text, which checks all of that at once. The place name in the IPTC resource stays.
TEST(PhotoshopXmp, TheXmpResourceLosesItsPositionAndTheRestStaysAsItWas)
{
    const std::string iptc("\x1c\x02\x5a\x00\x05Praha", 10);
    const std::string xmp = Describe("<rdf:Description exif:GPSLatitude='50,5N' dc:format='image/jpeg'/>");
    const std::string cleaned = Describe("<rdf:Description dc:format='image/jpeg'/>");
    const std::vector<uint8_t> other = Resource(0x03ED, std::string(16, '\x01'));
    TMarkerList markers;
    const std::vector<uint8_t> block = Photoshop({Resource(0x0404, iptc), Resource(0x0424, xmp), other});
    markers.Add(0xED, block.data(), static_cast<uint16_t>(block.size()));
    EXPECT_TRUE(RemovePhotoshopXmpLocation(markers));
    ASSERT_EQ(markers.Count(), 1);
    EXPECT_EQ(markers.Payload(0), Photoshop({Resource(0x0404, iptc), Resource(0x0424, cleaned), other}));
    EXPECT_FALSE(RemovePhotoshopXmpLocation(markers));

    // Cut short or not a Photoshop block: the segment goes when it holds a position, else it stays.
    struct Case {
        // The first case loses 20 of the last resource's 28 bytes. Its XMP resource is still
        // whole, yet the segment goes, because the block can no longer be followed to its end.
        // Trailing zeros are no damage, and a payload without the Photoshop signature is left
        // alone whatever its text says.
        const char* what;
        std::vector<uint8_t> payload;
        bool gone;
    } cases[] = {
        {"a resource running past the end", std::vector<uint8_t>(block.begin(), block.end() - 20), true},
        {"a size past the end, no position", Photoshop({std::vector<uint8_t>{'8', 'B', 'I', 'M', 4, 4, 0, 0, 0x7F, 0, 0, 0, 1}}), false},
        {"bytes that are no resource", Photoshop({Bytes("garbage <rdf:Description exif:GPSLatitude='1'/>")}), true},
        {"padding after the last resource", Photoshop({Resource(0x0404, iptc), std::vector<uint8_t>(3, 0)}), false},
        {"a name length past the end", Photoshop({std::vector<uint8_t>{'8', 'B', 'I', 'M', 4, 0x24, 200}}), false},
        {"not a Photoshop block", Bytes("Adobe_CM exif:GPSLatitude='1'"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMarkerList list;
        list.Add(0xED, c.payload.data(), static_cast<uint16_t>(c.payload.size()));
        EXPECT_EQ(RemovePhotoshopXmpLocation(list), c.gone);
        EXPECT_EQ(list.Count(), c.gone ? 0 : 1);
    }
}

namespace {

// An FFF structure holding one record of each type given, the record's data `record`; the
// directory in big-endian order.
std::vector<uint8_t> Fff(std::initializer_list<uint16_t> types, const std::vector<uint8_t>& record, uint32_t entries = 0)
{
    // The header's numbers at 0x14, 0x18 and 0x1C end with the directory's position, 0x40, and its
    // entry count. A nonzero `entries` replaces the true count, so that a directory can claim more
    // than it holds.
    std::vector<uint8_t> fff = {'F', 'F', 'F', 0};
    fff.resize(0x14, 0);
    const auto put32 = [&](uint32_t x) {
        for (int shift = 24; shift >= 0; shift -= 8) fff.push_back(static_cast<uint8_t>(x >> shift));
    };
    put32(100);
    put32(0x40);
    put32(entries ? entries : static_cast<uint32_t>(types.size()));
    fff.resize(0x40, 0);
    // Record data starts right after the directory, whose entries take 32 bytes: four for the type
    // and what follows it, then seven numbers of four. With two records of 0x60 bytes the data
    // lies at 0x80 and 0xE0.
    uint32_t at = 0x40 + 32 * static_cast<uint32_t>(types.size());
    for (uint16_t type : types) {
        fff.push_back(static_cast<uint8_t>(type >> 8));
        fff.push_back(static_cast<uint8_t>(type));
        fff.push_back(0);
        fff.push_back(1);
        for (uint32_t x : {100u, 1u, at, static_cast<uint32_t>(record.size()), 0u, 0u, 0u}) put32(x);
        at += static_cast<uint32_t>(record.size());
    }
    for (size_t k = 0; k < types.size(); ++k) fff.insert(fff.end(), record.begin(), record.end());
    return fff;
}

TMarkerList FlirSegments(const std::vector<uint8_t>& fff, size_t split)
{
    TMarkerList markers;
    // Keeps the split inside short structures. The three bytes of "FFF" then fill the first
    // segment and leave the second with its header alone.
    split = std::min(split, fff.size());
    for (const auto& [index, from, to] : {std::tuple<uint8_t, size_t, size_t>{0, 0, split}, {1, split, fff.size()}}) {
        std::vector<uint8_t> p = {'F', 'L', 'I', 'R', 0, 1, index, 1};
        p.insert(p.end(), fff.begin() + static_cast<std::ptrdiff_t>(from), fff.begin() + static_cast<std::ptrdiff_t>(to));
        markers.Add(0xE1, p.data(), static_cast<uint16_t>(p.size()));
    }
    return markers;
}

std::vector<uint8_t> Joined(const TMarkerList& markers)
{
    std::vector<uint8_t> all;
    // Skips the eight header bytes FlirSegments puts before each part, so positions in the result
    // are positions in the FFF structure again.
    for (int32_t i = 0; i < markers.Count(); ++i) all.insert(all.end(), markers.Data(i) + 8, markers.Data(i) + markers.Size(i));
    return all;
}

}  // namespace

TEST(FlirGps, TheGpsRecordIsEmptiedAcrossSegmentsAndNothingElseMoves)
{
    const std::vector<uint8_t> record(0x60, 0x5A);
    const std::vector<uint8_t> fff = Fff({0x20, 0x2B}, record);
    TMarkerList markers = FlirSegments(fff, 0x90);  // the split inside the GPS record
    EXPECT_TRUE(RemoveFlirGpsRecord(markers));
    const std::vector<uint8_t> after = Joined(markers);
    ASSERT_EQ(after.size(), fff.size());
    // The GPS entry is the second in the directory, at 0x60, and its data starts at 0xE0. With the
    // split at 0x90 the entry lies in the first segment and the data in the second, so the record
    // can be found only across both.
    const size_t gpsEntry = 0x40 + 32, gpsData = 0x40 + 64 + record.size();
    for (size_t i = 0; i < fff.size(); ++i) {
        // Just the entry's two type bytes and the record's data become zero. Its position and size
        // stay, so no other record has to move, and with the type gone a second call finds no GPS
        // record.
        const bool emptied = i == gpsEntry || i == gpsEntry + 1 || (i >= gpsData && i < gpsData + record.size());
        EXPECT_EQ(after[i], emptied ? 0 : fff[i]) << i;
    }
    EXPECT_FALSE(RemoveFlirGpsRecord(markers));

    // Hostile structures: nothing is read or written outside the bytes there are.
    std::vector<uint8_t> recordPastEnd = Fff({0x2B}, record);
    recordPastEnd.resize(recordPastEnd.size() - 10);
    for (const std::vector<uint8_t>& bad : {Fff({0x2B}, record, 0xFFFFFFFF), recordPastEnd, std::vector<uint8_t>(fff.begin(), fff.begin() + 0x30),
                                            Bytes("FFF")}) {
        // The return value is not checked, because a damaged structure may or may not give up a
        // record. What has to hold is that the bytes keep their number.
        TMarkerList list = FlirSegments(bad, 0x50);
        RemoveFlirGpsRecord(list);
        EXPECT_EQ(Joined(list).size(), bad.size());
    }
}

TEST(Location, GpsPointersOutsideIfd0AndTheThumbnailsOwnPositionGo)
{
    // Built by hand as tag, type, count and value bytes, with a GPS pointer in the Exif IFD and
    // another in the thumbnail's IFD. Each has one harmless neighbour that must survive.
    TExifSourceIfds source;
    source.order = ByteOrder::Little;
    source.exif = {{33434, 5, 1, std::vector<uint8_t>(8, 1)}, {34853, 4, 1, {0x40, 0, 0, 0}}};
    source.ifd1 = {{34853, 4, 1, {0x60, 0, 0, 0}}, {259, 3, 1, {6, 0}}};
    EXPECT_TRUE(RemoveStrayGpsPointers(source));
    EXPECT_EQ(source.exif.size(), 1u);
    EXPECT_EQ(source.ifd1.size(), 1u);
    EXPECT_FALSE(RemoveStrayGpsPointers(source));

    // A thumbnail with an EXIF block holding a GPS pointer, and an APP0 that stays.
    const TiffBlockBuilder b(true);
    const std::vector<uint8_t> exif = b.Build({b.Ascii(271, "Thumb")}, {}, {b.Ascii(1, "N")});
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F'};
    const std::vector<uint8_t> app1Head = {0xFF, 0xE1, static_cast<uint8_t>((exif.size() + 2) >> 8), static_cast<uint8_t>(exif.size() + 2)};
    std::vector<uint8_t> withExif = jpeg;
    withExif.insert(withExif.end(), app1Head.begin(), app1Head.end());
    withExif.insert(withExif.end(), exif.begin(), exif.end());
    // The tail is added to both after `withExif` was copied from `jpeg`, so the two differ by the
    // APP1 segment alone. Removing that segment has to give `jpeg` exactly.
    for (std::vector<uint8_t>* v : {&jpeg, &withExif}) v->insert(v->end(), {0xFF, 0xDB, 0, 2, 0xFF, 0xD9});
    source.thumbnailChunks = {withExif};
    // Tag 514 holds the thumbnail's length and must follow the removal: `jpeg` is 14 bytes long,
    // so the entry has to read 14 afterwards. One byte is enough for it here only while the
    // thumbnail stays below 256 bytes.
    source.ifd1 = {{513, 4, 1, {0, 0, 0, 0}}, {514, 4, 1, {static_cast<uint8_t>(withExif.size()), 0, 0, 0}}};
    EXPECT_TRUE(RemoveThumbnailLocation(source));
    EXPECT_EQ(source.thumbnailChunks[0], jpeg);
    EXPECT_EQ(source.ifd1[1].value, (std::vector<uint8_t>{static_cast<uint8_t>(jpeg.size()), 0, 0, 0}));
    EXPECT_FALSE(RemoveThumbnailLocation(source));
    // Cut inside a segment: what follows the last whole segment stays as it is.
    source.thumbnailChunks = {std::vector<uint8_t>(withExif.begin(), withExif.begin() + 12)};
    // Twelve bytes end right after the APP1 marker and its length, so the segment claims a payload
    // that is not there.
    EXPECT_FALSE(RemoveThumbnailLocation(source));
}
