// The options that take the location or metadata out of written and copied photos, keep the source's
// dates, and take .jpeg and .jpe files: what exiftool reads in the files velorin-batch writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QString>

#include "imageio/JpegTestUtil.h"
#include "imageio/TiffBlockBuilder.h"
#include "imageio/metadata/XmpBlock.h"
#include "support/FileBytes.h"
#include "support/Shell.h"
#include "support/TestJpeg.h"

namespace fs = std::filesystem;
using namespace velorin::test;

namespace {

// The switches shape what the tests match on: -a keeps duplicate tags, -u shows unknown ones, -G1
// -s prints the group in a fixed column before the short tag name. That is why the expected
// strings below carry exact runs of spaces. stderr is merged into the result, so a complaint about
// a damaged file shows up too.
std::string ExifTool(const fs::path& file) { return Shell("exiftool -a -u -G1 -s " + Quoted(file) + " 2>&1"); }

// The text always ends in at least one NUL and is padded with zeros up to `size`; it is never cut.
// Text("FINE  ") gives 6 + 1 = 7 bytes, and Text("Hradcany", 70) gives 8 letters and 62 zeros.
std::vector<uint8_t> Text(const std::string& s, size_t size = 0)
{
    std::vector<uint8_t> v(s.begin(), s.end());
    v.resize(std::max(size, s.size() + 1), 0);
    return v;
}

// An EXIF block with a GPS IFD and a maker note holding where the photo was taken.
std::vector<uint8_t> ExifWithLocation(bool panasonic)
{
    const TiffBlockBuilder b(true);
    // The position is written as degrees, minutes and seconds in fractions: 50/1, 5/1, 7380/1000
    // is 50° 5' 7.38" N, about 50.0854, and the longitude is 14° 25' 1.234" E, about 14.4170. The
    // tests look for other traces of it too, since the maker note and the XMP spell the place in
    // their own ways.
    const TiffBlockBuilder::Ifd gps = {b.Bytes(0, 1, {2, 3, 0, 0}), b.Ascii(1, "N"), b.Rationals(2, {{50, 1}, {5, 1}, {7380, 1000}}),
                                       b.Ascii(3, "E"), b.Rationals(4, {{14, 1}, {25, 1}, {1234, 1000}})};
    // Both branches share this wrapper, so they differ only in Make and note. Make has to fit the
    // note, because readers use it to choose how a maker note is decoded. Model and exposure time
    // have nothing to do with a place and give the tests values that must survive.
    auto build = [&](const std::vector<uint8_t>& note) {
        return b.Build({b.Ascii(271, panasonic ? "Panasonic" : "NIKON CORPORATION"), b.Ascii(272, "Camera 7")},
                       {b.Bytes(37500, 7, note), b.Rational(33434, 1, 60)}, gps);
    };
    if (!panasonic) {
        // Nikon's note counts from its own TIFF header, ten bytes in.
        const TiffBlockBuilder mm(false);
        // The place text starts at byte 9, after the country code CZE that starts at byte 5, so
        // the value is 9 + 70 = 79 bytes long. Both the code and the text tell where the photo was
        // taken.
        std::vector<uint8_t> location = {'0', '1', '0', '0', 1, 'C', 'Z', 'E', 0};
        const std::vector<uint8_t> place = Text("Hradcany", 70);
        location.insert(location.end(), place.begin(), place.end());
        // The header needs its explicit length of 18, as it holds NULs that would end a plain C
        // string. Its last eight bytes are a TIFF header starting at byte 10, so -10 is where the
        // note begins when counted from there. The IFD after the header then lies at 18 - 10 = 8,
        // the offset stored in the header's last four bytes.
        return build(mm.MakerNote(std::string("Nikon\0\x02\x10\0\0MM\0\x2a\0\0\0\x08", 18),
                                  {mm.Bytes(0x0001, 7, {'0', '2', '1', '0'}), mm.Bytes(0x0004, 2, Text("FINE  ")),
                                   mm.Bytes(0x0039, 7, location)},
                                  -10));
    }
    // Panasonic's counts from the TIFF structure's start: placed once to learn where it lands.
    const std::string header("Panasonic\0\0\0", 12);
    // The value offsets inside this note depend on where the note itself lies in the block, so the
    // position is a parameter and the note can be made again once it is known. The lens name is
    // the value that must stay when both place names go.
    auto note = [&](int64_t at) {
        return b.MakerNote(header,
                           {b.Short(0x0001, 2), b.Bytes(0x0051, 2, Text("LUMIX G VARIO")),
                            b.Bytes(0x0069, 7, Text("Ceska republika", 72)), b.Bytes(0x006D, 7, Text("Praha Hradcany", 72))},
                           at);
    };
    // The first pass uses position 0 only to get a block with the right layout. The position
    // changes the stored offsets and not their size, so the second pass lands at the same spot.
    // The search takes the whole twelve-byte header because the Make text starts with the same
    // word; the 6 taken off is the Exif mark ahead of the TIFF structure.
    const std::vector<uint8_t> first = build(note(0));
    const auto at = std::search(first.begin(), first.end(), header.begin(), header.end()) - first.begin() - 6;
    return build(note(at));
}

// The latitude is an attribute and the longitude an element, the two ways RDF can spell a simple
// property, so a removal that handles one form alone leaves half of the position behind. XMP
// writes it as degrees, then decimal minutes: 50,5.123N. The title is there to show that the rest
// of the packet survives.
std::vector<uint8_t> XmpWithLocation()
{
    return velorin::BuildXmpBlock(
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about=''"
        " xmlns:exif='http://ns.adobe.com/exif/1.0/' xmlns:dc='http://purl.org/dc/elements/1.1/' exif:GPSLatitude='50,5.123N'>"
        "<exif:GPSLongitude>14,25.1E</exif:GPSLongitude><dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Keep me</rdf:li>"
        "</rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>");
}

// A w x h photo with EXIF (GPS and a maker note with a place) and, for Panasonic, XMP with GPS.
void MakePhoto(const fs::path& path, int w, int h, bool panasonic)
{
    MakeJpeg(QString::fromStdString(path.string()), w, h);
    std::vector<uint8_t> bytes = ReadFile(path.string());
    std::vector<uint8_t> segments = SegmentBytes(0xE1, ExifWithLocation(panasonic));
    // Only this kind of photo gets XMP, which lets the tests tell a packet that was removed from
    // one that never existed.
    if (panasonic) {
        const std::vector<uint8_t> xmp = SegmentBytes(0xE1, XmpWithLocation());
        segments.insert(segments.end(), xmp.begin(), xmp.end());
    }
    // The first two bytes are the start-of-image marker, which has to stay in front; the metadata
    // segments go directly behind it, ahead of all that MakeJpeg wrote.
    bytes.insert(bytes.begin() + 2, segments.begin(), segments.end());
    WriteFile(path.string(), bytes);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What of a place exiftool can read in a file's metadata.
std::vector<std::string> LocationLines(const std::string& exiftool)
{
    // Cuts the text into lines, with the last one taken even if no newline ends it, and returns
    // the lines that give away a place. An empty result is how the tests say that the location is
    // gone, and a returned line names the tag that stayed.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < exiftool.size()) {
        size_t end = exiftool.find('\n', start);
        if (end == std::string::npos) end = exiftool.size();
        const std::string line = exiftool.substr(start, end - start);
        start = end + 1;
        // The creator's address and the camera's home time zone do not tell where the photo was taken.
        if (Has(line, "[XMP-iptcCore]  Ci") || Has(line, "[XMP-iptcCore]  Creator") || Has(line, "TimeZoneCity")) continue;
        // Some marks are parts of tag or group names, others are the values planted by the helpers
        // above, so a place that survives under an unexpected tag is still found. The break keeps
        // a line with several marks, such as a GPS tag holding 50,5, from being listed twice.
        for (const char* mark : {"GPS", "Hradcany", "Ceska", "50,5", "14,25", "Location", "Country", "City"})
            if (Has(line, mark)) {
                lines.push_back(line);
                break;
            }
    }
    return lines;
}

// Each test gets a fresh folder with four photos: two of 64 x 48, which fit the default limits and
// are copied, and two of 800 x 600, which are scaled to 640 x 480 and written anew. Tests run the
// program through Batch and then read the results back with exiftool, so both ways through the
// program are covered by one source folder.
class StripAndDates : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Shell("command -v exiftool").empty()) GTEST_SKIP() << "exiftool not installed";
        // The process id keeps test processes that run side by side out of each other's folders.
        // Clearing it first removes what an ended process with the same id may have left.
        root_ = fs::temp_directory_path() / ("velorin-strip-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "src");
        MakePhoto(root_ / "src" / "pana-small.jpg", 64, 48, true);
        MakePhoto(root_ / "src" / "nikon-small.jpg", 64, 48, false);
        MakePhoto(root_ / "src" / "pana-large.jpg", 800, 600, true);
        MakePhoto(root_ / "src" / "nikon-large.jpg", 800, 600, false);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Returns what the program prints on standard output, which is its log, and drops stderr.
    // `args` goes to the shell as it is, so several options fit in one string and a caller must
    // quote its own patterns; only the two folders are quoted here. Pass `status` when the exit
    // code matters.
    std::string Batch(const std::string& args, const fs::path& out, int* status = nullptr)
    {
        fs::create_directories(out);
        return Shell(std::string(VELORIN_BATCH_EXE) + " " + args + " " + Quoted(root_ / "src") + " " + Quoted(out) + " 2>/dev/null", status);
    }
    fs::path root_;
};

}  // namespace

// Guards the other tests: "no location found" proves something only if exiftool could read the
// location in the sources. The check for warnings shows that the crafted blocks are well formed,
// so a warning on an output comes from the run. The space after Location in the tag list keeps
// longer names that start alike from passing for it.
TEST_F(StripAndDates, SourcesHoldTheLocationEverywhereExiftoolLooks)
{
    const std::string pana = ExifTool(root_ / "src" / "pana-small.jpg"), nikon = ExifTool(root_ / "src" / "nikon-small.jpg");
    for (const char* tag : {"[GPS]           GPSLatitude", "[XMP-exif]      GPSLatitude", "[XMP-exif]      GPSLongitude",
                            "[Panasonic]     Country", "[Panasonic]     City", "[Panasonic]     LensType", "[XMP-dc]        Title"})
        EXPECT_TRUE(Has(pana, tag)) << tag << "\n" << pana;
    for (const char* tag : {"[GPS]           GPSLongitude", "[Nikon]         Location ", "[Nikon]         CountryCode", "[Nikon]         Quality"})
        EXPECT_TRUE(Has(nikon, tag)) << tag << "\n" << nikon;
    EXPECT_FALSE(Has(pana + nikon, "Warning")) << pana << nikon;
}

TEST_F(StripAndDates, StripOptionsReachWrittenAndCopiedPhotosAsAsked)
{
    // The table pins down how the options combine. --strip-exif and --strip-iptc reach copies only
    // together with --strip-copies, and --strip-copies alone changes nothing, while --strip-gps
    // reaches copies by itself. When both kinds of removal apply, the log line names the metadata
    // and not the location.
    struct Case {
        const char* args;
        bool copiesAsTheyAre;   // the small photos' bytes are the sources'
        // False means that the absence is not checked, not that a location must be there. With
        // --strip-copies --strip-iptc, for example, it is false although EXIF and XMP both go from
        // the copies.
        bool locationGone;      // in every written file
        bool exifGone, xmpGone;  // in the small photos
        const char* copyLine;   // the small photos' log line, after the name
    } cases[] = {
        {"", true, false, false, false, "byl zkopírován bez změny rozměrů\n"},
        {"--strip-gps", false, true, false, false, "byl zkopírován bez změny rozměrů, údaje o poloze (GPS) byly odstraněny\n"},
        {"--strip-exif", true, false, false, false, "byl zkopírován bez změny rozměrů\n"},
        {"--strip-copies", true, false, false, false, "byl zkopírován bez změny rozměrů\n"},
        {"--strip-copies --strip-exif", false, false, true, false, "byl zkopírován bez změny rozměrů, metadata byla odstraněna\n"},
        {"--strip-copies --strip-iptc", false, false, true, true, "byl zkopírován bez změny rozměrů, metadata byla odstraněna\n"},
        {"--strip-gps --strip-copies --strip-exif", false, true, true, false,
         "byl zkopírován bez změny rozměrů, metadata byla odstraněna\n"},
    };
    // Numbers the output folders so that no case can pass on files left by the one before.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const fs::path out = root_ / ("out" + std::to_string(n++));
        int status = -1;
        const std::string log = Batch(c.args, out, &status);
        EXPECT_EQ(status, 0) << log;
        for (const char* name : {"pana-small.jpg", "nikon-small.jpg"}) {
            SCOPED_TRACE(name);
            // The expected text includes the newline, so the plain line does not match a longer
            // one that goes on to tell of removed metadata.
            EXPECT_TRUE(Has(log, std::string("Soubor \"") + name + "\" " + c.copyLine)) << log;
            const std::vector<uint8_t> source = ReadFile((root_ / "src" / name).string()), copy = ReadFile((out / name).string());
            // Equal bytes settle all that follows, so the checks of single tags are skipped.
            if (c.copiesAsTheyAre) {
                EXPECT_EQ(copy, source);
                continue;
            }
            EXPECT_TRUE(SamePicture(source, copy));  // the compressed picture is never encoded again
            const std::string seen = ExifTool(out / name);
            EXPECT_FALSE(Has(seen, "Warning")) << seen;
            // Compared both ways: EXIF must be gone when the case says so and must still be there
            // when it does not, so a removal that takes too much fails as well.
            EXPECT_EQ(Has(seen, "[IFD0]"), !c.exifGone) << seen;
            // The title exists only in the photo that was given XMP, hence the name in the
            // condition; for the other photo the expected answer is always no.
            EXPECT_EQ(Has(seen, "[XMP-dc]        Title"), !c.xmpGone && std::string(name) == "pana-small.jpg") << seen;
            if (c.locationGone) {
                EXPECT_EQ(LocationLines(seen), std::vector<std::string>{}) << seen;
            }
            // Taking values out can shift what follows them, and a maker note holds offsets.
            // Reading the lens or quality value shows that the rest of the note can still be
            // decoded.
            if (!c.exifGone) {
                EXPECT_TRUE(Has(seen, "[IFD0]          Model                           : Camera 7")) << seen;
                EXPECT_TRUE(Has(seen, "LensType") || Has(seen, "[Nikon]         Quality")) << seen;
            }
        }
        for (const char* name : {"pana-large.jpg", "nikon-large.jpg"}) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(Has(log, std::string("Soubor \"") + name + "\" byl úpěšně zpracován (640x480)")) << log;
            const std::string seen = ExifTool(out / name);
            EXPECT_FALSE(Has(seen, "Warning")) << seen;
            // Photos written anew take another way through the program than copies, so the
            // location is checked here again. Make must stay unless --strip-exif was given.
            if (c.locationGone) {
                EXPECT_EQ(LocationLines(seen), std::vector<std::string>{}) << seen;
                EXPECT_EQ(Has(seen, "[IFD0]          Make"), !Has(c.args, "--strip-exif")) << seen;
            } else if (!Has(c.args, "--strip-exif") && !Has(c.args, "--strip-iptc")) {
                EXPECT_FALSE(LocationLines(seen).empty()) << seen;
            }
        }
    }
}

// A photo of the run's sources with `segments` after its start of image and `trailer` after its end.
void MakeHostilePhoto(const fs::path& path, int w, int h, const std::vector<uint8_t>& segments, const std::vector<uint8_t>& trailer = {})
{
    MakeJpeg(QString::fromStdString(path.string()), w, h);
    std::vector<uint8_t> bytes = ReadFile(path.string());
    // The segments go in behind the two-byte start-of-image marker, the trailer behind the last
    // byte of the picture. Readers that stop at the end of image do not see the trailer.
    bytes.insert(bytes.begin() + 2, segments.begin(), segments.end());
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    WriteFile(path.string(), bytes);
}

std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// What exiftool finds of a position or of the EXIF in a file, in every group it reads.
std::string PositionsAndExif(const fs::path& file)
{
    // The EXIF thumbnail read as a file of its own, as a viewer that shows it would read it.
    const std::string seen = Shell("exiftool -a -G1 -s -ee -gps:all -xmp:all -exif:all -flir:all " + Quoted(file) + " 2>&1; exiftool -b -ThumbnailImage " +
                                   Quoted(file) + " | exiftool -a -G1 -s -gps:all -xmp:all - 2>/dev/null");
    // The text searched here is that of two exiftool calls, one on the photo and one on its
    // thumbnail, so an empty result covers both. A photo without a thumbnail adds nothing, as the
    // second call's errors are dropped.
    std::string found;
    size_t start = 0;
    while (start < seen.size()) {
        size_t end = seen.find('\n', start);
        if (end == std::string::npos) end = seen.size();
        const std::string line = seen.substr(start, end - start);
        start = end + 1;
        // The number marks cover the spellings the crafted photos use: 50,5 for XMP's degrees and
        // minutes, 50.08 and 14.4 for the decimal values 50.0875 and 14.4213. EXIF lines without a
        // mark are not returned, so the caller looks for [IFD0] itself.
        for (const char* mark : {"GPS", "Latitude", "Longitude", "Altitude", "geo:", "50,5", "50.08", "14.4"})
            if (Has(line, mark)) {
                found += line + "\n";
                break;
            }
    }
    return found;
}

// Photos holding a position, or EXIF, where the main EXIF does not: each goes with the option that
// takes it out, from a photo written anew (large) and from a copy (small).
TEST_F(StripAndDates, HostileMetadataPlacesLoseWhatTheOptionsTakeOut)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> segments, trailer;
        const char* args;
        bool exifGone;  // no EXIF group left at all
    };
    // Two complete EXIF segments with different makes. Joined in one file, they show whether a
    // removal goes on after the first one it finds.
    const std::vector<uint8_t> exif = SegmentBytes(0xE1, ExifWithLocation(false)), second = SegmentBytes(0xE1, ExifWithLocation(true));
    // XMP holding positions outside the EXIF schema: a drone maker's, IPTC Extension's places,
    // Darwin Core's, a geo URI.
    const std::vector<uint8_t> xmp = SegmentBytes(0xE1, velorin::BuildXmpBlock(
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about=''"
        " xmlns:drone-dji='http://www.dji.com/drone-dji/1.0/' xmlns:exif='http://ns.adobe.com/exif/1.0/'"
        " xmlns:Iptc4xmpExt='http://iptc.org/std/Iptc4xmpExt/2008-02-29/' xmlns:dwc='http://rs.tdwg.org/dwc/terms/'"
        " xmlns:dc='http://purl.org/dc/elements/1.1/'"
        " drone-dji:GpsLatitude='50.0875' drone-dji:GpsLongitude='14.4213' drone-dji:AbsoluteAltitude='+301.20'"
        " dwc:decimalLatitude='50.0875' dwc:decimalLongitude='14.4213'>"
        "<Iptc4xmpExt:LocationCreated><rdf:Bag><rdf:li rdf:parseType='Resource'><Iptc4xmpExt:City>Praha</Iptc4xmpExt:City>"
        "<exif:GPSLatitude>50,5.25N</exif:GPSLatitude><exif:GPSLongitude>14,25.28E</exif:GPSLongitude></rdf:li></rdf:Bag>"
        "</Iptc4xmpExt:LocationCreated><Iptc4xmpExt:LocationShown><rdf:Bag><rdf:li rdf:parseType='Resource'>"
        "<exif:GPSAltitude>300</exif:GPSAltitude></rdf:li></rdf:Bag></Iptc4xmpExt:LocationShown>"
        "<dc:coverage>geo:50.0875,14.4213</dc:coverage></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>"));
    // A Photoshop block with the IPTC city and an XMP resource of its own holding GPS.
    const auto resource = [](uint16_t id, const std::string& data) {
        // Lays out one image resource: the signature, the id with its high byte first, an empty
        // name padded to two bytes, a four-byte big-endian length, then the data. The length
        // counts the data alone, while an odd size gets one padding byte so that the next resource
        // starts at an even place. The city's 10 bytes give 12 + 10 = 22 and no padding.
        std::vector<uint8_t> r = {'8', 'B', 'I', 'M', static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id), 0, 0};
        for (int shift = 24; shift >= 0; shift -= 8) r.push_back(static_cast<uint8_t>(data.size() >> shift));
        r.insert(r.end(), data.begin(), data.end());
        if (data.size() % 2) r.push_back(0);
        return r;
    };
    // An IPTC record of five header bytes and five letters: the tag mark, record 2, dataset 0x5A
    // for the city, and the length 5. The explicit 10 is needed because of the NUL in the length.
    const std::string city("\x1c\x02\x5a\x00\x05Praha", 10);
    const std::string photoshopXmp =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='' xmlns:exif='http://ns.adobe.com/exif/1.0/' exif:GPSLatitude='50,5.25N'"
        " exif:GPSLongitude='14,25.28E'/></rdf:RDF></x:xmpmeta>";
    // The text has 13 characters; the length of 14 takes in the NUL that ends the literal, which
    // is part of the segment's signature.
    const std::string signature("Photoshop 3.0", 14);
    const std::vector<uint8_t> photoshop = SegmentBytes(
        0xED, Joined({std::vector<uint8_t>(signature.begin(), signature.end()), resource(0x0404, city), resource(0x0424, photoshopXmp)}));
    // A GPS IFD behind a pointer in the Exif IFD or in IFD1, placed after the block's IFDs.
    const TiffBlockBuilder b(true);
    const TiffBlockBuilder::Ifd gps = {b.Bytes(0, 1, {2, 3, 0, 0}), b.Ascii(1, "N"), b.Rationals(2, {{50, 1}, {5, 1}, {7380, 1000}}),
                                       b.Ascii(3, "E"), b.Rationals(4, {{14, 1}, {25, 1}, {1234, 1000}})};
    const TiffBlockBuilder::Ifd ifd0 = {b.Ascii(271, "Drone"), b.Ascii(272, "Model 2")};
    // Builds the block twice, as the pointer must hold the place of data that follows the block.
    // The first build has no data, so its size less the 6 bytes of the Exif mark is the offset at
    // which the data will start: a block of 106 bytes would give 100. The pointer is four bytes
    // wide whatever its value, so the second build keeps that layout.
    const auto pointerIn = [&](bool exifIfd) {
        const auto build = [&](uint32_t at, const std::vector<uint8_t>& data) {
            const TiffBlockBuilder::Ifd pointer = {b.Long(34853, at)};
            // The argument for the ordinary GPS IFD stays empty in both branches, so the position
            // can be reached only through the pointer in the unusual place.
            return exifIfd ? b.Build(ifd0, {b.Rational(33434, 1, 60), pointer[0]}, {}, {}, data)
                           : b.Build(ifd0, {b.Rational(33434, 1, 60)}, {}, pointer, data);
        };
        const auto at = static_cast<uint32_t>(build(0, {}).size() - 6);
        // With an empty header, MakerNote serves as a writer of a bare IFD; `at` makes its value
        // offsets count from the TIFF structure's start.
        return SegmentBytes(0xE1, build(at, b.MakerNote("", gps, at)));
    };
    // A JPEG thumbnail carrying an EXIF block of its own, GPS and all.
    const fs::path thumbnailFile = root_ / "thumbnail.jpg";
    // The file lies beside the source folder and not in it, so the run does not take the thumbnail
    // for a photo of its own.
    MakeJpeg(QString::fromStdString(thumbnailFile.string()), 16, 12);
    std::vector<uint8_t> thumbnail = ReadFile(thumbnailFile.string());
    const std::vector<uint8_t> thumbnailExif = SegmentBytes(0xE1, ExifWithLocation(false));
    thumbnail.insert(thumbnail.begin() + 2, thumbnailExif.begin(), thumbnailExif.end());
    // The thumbnail's length is read after its EXIF was inserted; taken before, it would leave the
    // end of the picture outside the thumbnail.
    const std::vector<uint8_t> withThumbnail = SegmentBytes(
        0xE1, b.Build(ifd0, {b.Rational(33434, 1, 60)}, {},
                      {b.Short(259, 6), b.Long(513, 0), b.Long(514, static_cast<uint32_t>(thumbnail.size()))}, thumbnail));
    // After the end of image: a second picture with its own EXIF, as a multi-picture file holds
    // one, and an XMP packet a program appended.
    const fs::path secondFile = root_ / "second.jpg";
    MakeJpeg(QString::fromStdString(secondFile.string()), 32, 24);
    std::vector<uint8_t> secondPicture = ReadFile(secondFile.string());
    // The same EXIF segment serves the thumbnail and the second picture.
    secondPicture.insert(secondPicture.begin() + 2, thumbnailExif.begin(), thumbnailExif.end());
    const std::string appendedXmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                                    "<rdf:Description xmlns:exif='http://ns.adobe.com/exif/1.0/' exif:GPSLatitude='50,5.25N'/>"
                                    "</rdf:RDF></x:xmpmeta>";
    // A thermal camera's FFF structure with its own GPS record, split over two FLIR segments with
    // the record across the split: the directory big-endian, the record's values little-endian.
    std::vector<uint8_t> fff = {'F', 'F', 'F', 0};
    // Writes the four bytes of x from the highest down when `big` is set and from the lowest up
    // otherwise: 0x40 becomes 00 00 00 40 big-endian.
    const auto put32 = [](std::vector<uint8_t>& v, uint32_t x, bool big) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (big ? 24 - 8 * i : 8 * i)));
    };
    const std::string creator = "Thermal 1";
    fff.insert(fff.end(), creator.begin(), creator.end());
    fff.resize(0x14, 0);
    // Of these three numbers, 0x40 is where the directory begins and 1 is its count of entries.
    // They start at 0x14, and the padding after them brings the structure to exactly 0x40, so the
    // entry appended next lies where the header says.
    for (uint32_t x : {100u, 0x40u, 1u}) put32(fff, x, true);
    fff.resize(0x40, 0);
    std::vector<uint8_t> record(0x60, 0);
    record[0] = 1;  // valid
    record[8] = 'N';
    record[10] = 'E';
    // The latitude goes to byte 0x10 of the record and the longitude to 0x18. memcpy takes the
    // doubles in the machine's own byte order, so the record is little-endian on a little-endian
    // machine.
    for (const auto& [at, value] : {std::pair<size_t, double>{0x10, 50.0875}, {0x18, 14.4213}}) std::memcpy(record.data() + at, &value, 8);
    fff.push_back(0);
    fff.push_back(0x2B);  // the GPS record
    fff.push_back(0);
    fff.push_back(1);
    // The entry is 4 bytes and seven numbers of 4, 32 in all, and runs from 0x40 to 0x60. That
    // makes 0x60 the right offset for the record, which is appended directly behind it; the number
    // after it is the record's size, also 0x60.
    for (uint32_t x : {100u, 1u, 0x60u, static_cast<uint32_t>(record.size()), 0u, 0u, 0u}) put32(fff, x, true);
    fff.insert(fff.end(), record.begin(), record.end());
    // Wraps the bytes from `from` up to, but not including, `to` in one segment; `index` counts
    // the pieces from 0.
    const auto flir = [&](uint8_t index, size_t from, size_t to) {
        std::vector<uint8_t> p = {'F', 'L', 'I', 'R', 0, 1, index, 1};
        p.insert(p.end(), fff.begin() + static_cast<std::ptrdiff_t>(from), fff.begin() + static_cast<std::ptrdiff_t>(to));
        return SegmentBytes(0xE1, p);
    };
    // The same packet in UTF-16, little-endian, as some programs write it: its mark in the header.
    std::string wide;
    // A character of the packet becomes itself and a zero byte, which is UTF-16 little-endian for
    // ASCII: < turns into 3C 00. The braces matter, since round brackets would read the character
    // as a repeat count.
    for (char ch : "<?xpacket begin='#' id='W5M0MpCehiHzreSzNTczkc9d'?>" + photoshopXmp + "<?xpacket end='w'?>")
        wide += ch == '#' ? std::string("\xFF\xFE", 2) : std::string{ch, '\0'};
    const std::vector<uint8_t> wideXmp = SegmentBytes(0xE1, velorin::BuildXmpBlock(wide));
    // The thermal structure is split at 0x70, which is 0x60 + 0x10: the first segment ends with
    // the record's flags and directions and the second begins with the latitude. Neither segment
    // gives the position alone, so the pieces must be looked at together.
    const Case cases[] = {
        {"xmp-in-utf-16", wideXmp, {}, "--strip-gps", false},
        {"thermal-camera-gps-record", Joined({flir(0, 0, 0x70), flir(1, 0x70, fff.size())}), {}, "--strip-gps", false},
        {"second-picture-after-the-end", {}, secondPicture, "--strip-gps", false},
        {"xmp-after-the-end", {}, std::vector<uint8_t>(appendedXmp.begin(), appendedXmp.end()), "--strip-gps", false},
        {"gps-pointer-in-the-exif-ifd", pointerIn(true), {}, "--strip-gps", false},
        {"gps-pointer-in-ifd1", pointerIn(false), {}, "--strip-gps", false},
        {"exif-of-the-exif-thumbnail", withThumbnail, {}, "--strip-gps", false},
        {"second-exif-segment", Joined({exif, second}), {}, "--strip-copies --strip-exif", true},
        {"xmp-in-the-photoshop-segment", photoshop, {}, "--strip-gps", false},
        {"second-exif-segment-gps", Joined({exif, second}), {}, "--strip-gps", false},
        {"xmp-outside-the-exif-schema", xmp, {}, "--strip-gps", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the fixture's photos, and those of the case before, with one small and one
        // large photo of this case.
        fs::remove_all(root_ / "src");
        fs::create_directories(root_ / "src");
        MakeHostilePhoto(root_ / "src" / "small.jpg", 64, 48, c.segments, c.trailer);
        MakeHostilePhoto(root_ / "src" / "large.jpg", 800, 600, c.segments, c.trailer);
        // As with the ordinary sources, the position must be readable before the run, or its
        // absence afterwards proves nothing. Cases with a trailer are left out and rely on the
        // search for the trailer's bytes below.
        if (c.trailer.empty()) {
            ASSERT_NE(PositionsAndExif(root_ / "src" / "small.jpg"), "") << "the crafted source holds nothing to take out";
        }
        const fs::path out = root_ / (std::string("out-") + c.name);
        int status = -1;
        const std::string log = Batch(c.args, out, &status);
        EXPECT_EQ(status, 0) << log;
        for (const char* name : {"small.jpg", "large.jpg"}) {
            SCOPED_TRACE(name);
            if (!c.trailer.empty()) {
                // Nothing after the end of image: the written photo ends where its picture does.
                const std::vector<uint8_t> written = ReadFile((out / name).string());
                // Looks for the trailer as a whole anywhere in the output, not just at its end;
                // the next check then asks for the end-of-image marker FF D9 as the last two
                // bytes.
                EXPECT_FALSE(std::search(written.begin(), written.end(), c.trailer.begin(), c.trailer.end()) != written.end());
                EXPECT_TRUE(written.size() >= 2 && written[written.size() - 2] == 0xFF && written.back() == 0xD9);
            }
            const std::string left = PositionsAndExif(out / name);
            EXPECT_EQ(left, "") << "a position stays";
            // --strip-gps takes coordinates, not names: these two cases also hold the city, one in
            // XMP and one in IPTC, and it must still be readable.
            if (std::string(c.name) == "xmp-outside-the-exif-schema" || std::string(c.name) == "xmp-in-the-photoshop-segment") {
                EXPECT_TRUE(Has(ExifTool(out / name), "Praha")) << "a place name typed by people stays";
            }
            // The position check above would miss EXIF that holds no position, so the group itself
            // must be gone, from both segments.
            if (c.exifGone) {
                EXPECT_FALSE(Has(ExifTool(out / name), "[IFD0]")) << ExifTool(out / name);
            }
        }
    }
}

TEST_F(StripAndDates, RealPhotosWithGpsLoseItWrittenOrCopied)
{
    const fs::path fixtures(VELORIN_FIXTURES);
    if (!fs::exists(fixtures)) GTEST_SKIP() << "fixtures missing";
    // The crafted photos are cleared away, so that the loops below go over the real ones alone.
    fs::remove_all(root_ / "src");
    fs::create_directories(root_ / "src");
    for (const char* name : {"photo-3264x2448-iphone6-gps.jpg", "makernote-nikon3-v0200-gps.jpg", "makernote-canon-gps.jpg",
                             "photo-4288x2848-nikon-d90.jpg", "progressive-exif-xmp-icc-iptc.jpg"})
        fs::copy_file(fixtures / name, root_ / "src" / name);
    // 1280 x 1024 takes some of them as they are, the others resized.
    for (const char* size : {"--width 1280 --height 1024", "--width 4000 --height 4000"}) {
        SCOPED_TRACE(size);
        // size[8] is the first digit of the width, as "--width " is eight characters long: the
        // folders become out1 and out4.
        const fs::path out = root_ / (std::string("out") + size[8]);
        int status = -1;
        const std::string log = Batch(std::string("--strip-gps ") + size, out, &status);
        EXPECT_EQ(status, 0) << log;
        for (const auto& e : fs::directory_iterator(root_ / "src")) {
            SCOPED_TRACE(e.path().filename().string());
            const std::string before = ExifTool(e.path()), after = ExifTool(out / e.path().filename());
            // Asks for the position groups by name, beside the search of the full listing that
            // follows, so a GPS tag is caught by either way of asking.
            EXPECT_FALSE(Has(Shell("exiftool -a -G1 -s -gps:all -xmp-exif:gps* -location:all " + Quoted(out / e.path().filename())), "GPS"));
            EXPECT_EQ(LocationLines(after), std::vector<std::string>{}) << after;
            // Every other value of the EXIF IFDs and maker notes is still read.
            for (const char* group : {"[IFD0]", "[ExifIFD]", "[Apple]", "[Nikon]", "[Canon]"}) {
                // Walks through the lines of one group in the source's listing. If the last line
                // has no newline, `end` is npos; the line then runs to the end of the text and the
                // next find from npos stops the loop.
                size_t at = 0;
                while ((at = before.find(group, at)) != std::string::npos) {
                    const size_t end = before.find('\n', at);
                    const std::string line = before.substr(at, end - at);
                    at = end;
                    // Places and lengths inside the file may change when its metadata is laid out
                    // anew, so they are not compared, and neither is the resolution. Other lines
                    // must be found again with name and value unchanged.
                    if (Has(line, "Offset") || Has(line, "Length") || Has(line, "Start") || Has(line, "Resolution")) continue;
                    EXPECT_TRUE(Has(after, line)) << line;
                }
            }
        }
    }
}

// A photo holding none of what the options take out is copied byte for byte with the plain line,
// and the test run foresees which photos will be written again.
TEST_F(StripAndDates, OnlyPhotosHoldingWhatGoesAreWrittenAgain)
{
    // Added to the fixture's four photos: it fits the limits as the small ones do, but is not
    // given the EXIF or XMP that they carry.
    MakeJpeg(QString::fromStdString((root_ / "src" / "plain-small.jpg").string()), 64, 48);
    const std::string plain = "\"plain-small.jpg\" byl zkopírován bez změny rozměrů\n";
    struct Case {
        const char* args;
        const char* panaLine;  // pana-small.jpg's line; plain-small.jpg is never foreseen as stripped
    } cases[] = {
        {"--strip-gps", "\"pana-small.jpg\" byl zkopírován bez změny rozměrů, údaje o poloze (GPS) byly odstraněny\n"},
        {"--strip-copies --strip-exif", "\"pana-small.jpg\" byl zkopírován bez změny rozměrů, metadata byla odstraněna\n"},
        {"--test --strip-gps", "\"pana-small.jpg\" bude zkopírován bez změny rozměrů, údaje o poloze (GPS) budou odstraněny\n"},
        {"--test --strip-copies --strip-iptc", "\"pana-small.jpg\" bude zkopírován bez změny rozměrů, metadata budou odstraněna\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const fs::path out = root_ / ("plain" + std::to_string(n++));
        int status = -1;
        const std::string log = Batch(c.args, out, &status);
        EXPECT_EQ(status, 0) << log;
        EXPECT_TRUE(Has(log, c.panaLine)) << log;
        EXPECT_FALSE(Has(log, "\"plain-small.jpg\" bude zkopírován")) << log;
        // The test run only tells what would happen, so the past-tense line and the comparison of
        // bytes are for the real runs.
        if (Has(c.args, "--test")) continue;
        EXPECT_TRUE(Has(log, plain)) << log;
        EXPECT_EQ(ReadFile((out / "plain-small.jpg").string()), ReadFile((root_ / "src" / "plain-small.jpg").string()));
    }
}

// A fitting photo whose structure cannot be taken apart: the test run gives the run's error line.
TEST_F(StripAndDates, APhotoThatCannotBeTakenApartFailsAlikeInTestAndRun)
{
    std::vector<uint8_t> bytes = ReadFile((root_ / "src" / "nikon-small.jpg").string());
    const size_t frame = FrameAt(bytes);
    // Position 0 would put the extra bytes ahead of the start of image and damage the file in
    // another way than the one meant here.
    ASSERT_GT(frame, 0u);
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(frame), {0x00, 0x00});  // bytes that are no marker
    WriteFile((root_ / "src" / "nikon-small.jpg").string(), bytes);
    const std::string line = "\"nikon-small.jpg\" má neobvyklou stavbu JPEG, metadata z něj nelze bezpečně odstranit; nebyl zkopírován";
    // The test run comes first, so the check that no output file exists is made for it before the
    // real run uses the same folder.
    for (const char* args : {"--test --strip-gps", "--strip-gps"}) {
        SCOPED_TRACE(args);
        int status = -1;
        const std::string log = Batch(args, root_ / "out", &status);
        EXPECT_EQ(status, 1) << log;
        EXPECT_TRUE(Has(log, line)) << log;
        // The text stops after the b so that it fits both "bude" of the test run and "byl" of the
        // real one. It shows that the failed photo does not keep the others from being handled.
        EXPECT_TRUE(Has(log, "\"pana-small.jpg\" b")) << log;
        EXPECT_FALSE(fs::exists(root_ / "out" / "nikon-small.jpg"));
    }
}

TEST_F(StripAndDates, WrittenAndCopiedFilesKeepTheirSourcesDates)
{
    // The two times lie 86400 seconds, one day, apart and have different nanoseconds, so swapped
    // times or a fraction lost to whole seconds would be noticed.
    const timespec past[2] = {{981173106, 123456789}, {981086706, 987654321}};  // access, modification
    for (const auto& e : fs::directory_iterator(root_ / "src"))
        ASSERT_EQ(utimensat(AT_FDCWD, e.path().c_str(), past, 0), 0);
    // The empty string is the control: without the option, the modification time must not be the
    // source's. The folder names come from the lengths of the options, 12, 24 and 0, and so stay
    // apart.
    for (const char* args : {"--keep-dates", "--keep-dates --strip-gps", ""}) {
        SCOPED_TRACE(args);
        const fs::path out = root_ / (std::string("out") + std::to_string(std::strlen(args)));
        int status = -1;
        const std::string log = Batch(args, out, &status);
        EXPECT_EQ(status, 0) << log;
        EXPECT_FALSE(Has(log, "Varování")) << log;
        for (const char* name : {"pana-small.jpg", "pana-large.jpg"}) {
            // The source's access time, which the run must not have moved.
            struct stat st, source;
            // Both files are only asked for their status before the checks; opening the source
            // here could move the access time that is being tested.
            ASSERT_EQ(stat((out / name).c_str(), &st), 0);
            ASSERT_EQ(stat((root_ / "src" / name).c_str(), &source), 0);
            const bool kept = std::strlen(args) > 0;
            EXPECT_EQ(st.st_mtim.tv_sec == past[1].tv_sec && st.st_mtim.tv_nsec == past[1].tv_nsec, kept) << name;
            if (kept) {
                EXPECT_EQ(st.st_atim.tv_sec, source.st_atim.tv_sec) << name;
                EXPECT_EQ(st.st_atim.tv_nsec, source.st_atim.tv_nsec) << name;
            }
            // The run reads its user's own photos without moving their access time.
            EXPECT_EQ(source.st_atim.tv_sec, past[0].tv_sec) << name;
            EXPECT_EQ(source.st_atim.tv_nsec, past[0].tv_nsec) << name;
        }
    }
    // A photo written over itself keeps its dates too.
    const std::string log = Shell(std::string(VELORIN_BATCH_EXE) + " --keep-dates --strip-gps " + Quoted(root_ / "src") + " " + Quoted(root_ / "src") + " 2>/dev/null");
    EXPECT_TRUE(Has(log, "\"pana-small.jpg\" byl zkopírován bez změny rozměrů, údaje o poloze (GPS) byly odstraněny")) << log;
    struct stat st;
    ASSERT_EQ(stat((root_ / "src" / "pana-small.jpg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, past[1].tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, past[1].tv_nsec);
    EXPECT_EQ(LocationLines(ExifTool(root_ / "src" / "pana-small.jpg")), std::vector<std::string>{});
}

TEST_F(StripAndDates, JpegAndJpeFilesAreTakenInAnyLetterCase)
{
    fs::remove_all(root_ / "src");
    fs::create_directories(root_ / "src");
    // At 32 x 24 the photos fit the limits, so they are expected to be copied under their own
    // names, with the letter case of the extension kept.
    for (const char* name : {"a.JPEG", "b.jpe", "c.Jpg", "d.JpE", "e.jpeg"})
        MakeJpeg(QString::fromStdString((root_ / "src" / name).string()), 32, 24);
    // An extension that merely begins with jpg must not count, nor one of another picture type.
    // Neither file is a picture, and neither name may appear in the log.
    std::ofstream(root_ / "src" / "f.jpgx") << "not listed";
    std::ofstream(root_ / "src" / "g.png") << "not listed";
    int status = -1;
    const std::string log = Batch("", root_ / "out", &status);
    EXPECT_EQ(status, 0) << log;
    for (const char* name : {"a.JPEG", "b.jpe", "c.Jpg", "d.JpE", "e.jpeg"}) {
        EXPECT_TRUE(Has(log, std::string("Soubor \"") + name + "\" byl zkopírován")) << log;
        EXPECT_TRUE(fs::exists(root_ / "out" / name));
    }
    EXPECT_FALSE(Has(log, "f.jpgx"));
    EXPECT_FALSE(Has(log, "g.png"));
    // A mask given keeps its meaning.
    const std::string only = Batch("--mask '*.jpg'", root_ / "only", &status);
    EXPECT_TRUE(Has(only, "\"c.Jpg\"")) << only;
    EXPECT_FALSE(Has(only, "\"a.JPEG\"")) << only;
}
