// A photo's EXIF orientation in imageio: read alike by the header probe and the load, XMP's
// tiff:Orientation set, and the lossless turn of a JPEG file with its metadata made upright.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "JpegTestUtil.h"
#include "imageio/ImageProbe.h"
#include "imageio/jpeg/JpegLosslessTurn.h"
#include "imageio/jpeg/JpegMarkerUpdate.h"
#include "imageio/jpeg/JpegReader.h"
#include "imageio/metadata/ExifOrientation.h"
#include "imageio/metadata/XmpOrientation.h"
#include "imaging/ImageProc.h"
#include "imaging/ImageTurn.h"

using namespace velorin;
using namespace velorin::test;
namespace fs = std::filesystem;

namespace {

// A dark corner at the top left and gradients, so that each turn shows.
void Upright(TImageBuffer& b, int w, int h)
{
    b.Allocate(w, h, pf24RGB);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.Row(y) + 3 * x;
            // The first channel grows to the right and the second downwards, both from 60 to below
            // 180. The dark corner alone could not tell a turn from one that also swaps the axes,
            // as both can leave it in the same place; the two gradients can.
            p[0] = static_cast<uint8_t>(60 + 120 * x / w);
            p[1] = static_cast<uint8_t>(60 + 120 * y / h);
            p[2] = 120;
            // 20 lies below the gradients' minimum of 60, so the corner stands out everywhere. In
            // a 32 x 16 picture it covers 10 x 5 pixels.
            if (x < w / 3 && y < h / 3) p[0] = p[1] = p[2] = 20;
        }
}

// Averages the absolute difference over all samples, so one channel of three off by 3 everywhere
// gives 1. Pictures of different sizes give -1, which no real mean can be but which does not by
// itself fail an upper limit.
double MeanDifference(TImageBuffer& a, TImageBuffer& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    double sum = 0;
    // Counts bytes, not pixels, so both buffers must hold three bytes per pixel.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < 3 * a.Width(); ++x) sum += std::abs(a.Row(y)[x] - b.Row(y)[x]);
    return sum / (3.0 * a.Width() * a.Height());
}

// The packet says 6 whatever orientation the picture is stored under, so a 1 read back later can
// only come from a change. The make is there to show that its neighbours survive.
const std::string kXmp =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description rdf:about=\"\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" tiff:Orientation=\"6\" "
    "tiff:Make=\"Velo\"/></rdf:RDF></x:xmpmeta>";

// `upright` stored under the orientation with its EXIF (a thumbnail of a quarter size and pixel
// dimensions) and XMP, as a camera writes it.
std::vector<uint8_t> OrientedJpeg(TImageBuffer& upright, int orientation, bool thumbnail = true)
{
    // The turn works in place, so it is done on a copy and the caller's upright picture stays
    // usable for comparison.
    TImageBuffer stored;
    stored.Assign(upright);
    // Storing applies the opposite of what a viewer does. EXIF 6 and 8 undo each other and the
    // other six values undo themselves, so a picture to be marked 6 is turned here by 8.
    TurnUpright(stored, InverseTurn(orientation));
    TIOParams p;
    p.SetResolution(72);
    p.JpegQuality = 95;
    p.HasExifData = true;
    p.SetOrientation(orientation);
    // The dimensions are those of the stored picture: 64 x 48 upright under orientation 6 is
    // recorded as 48 x 64.
    p.ExifPixelXDimension = stored.Width();
    p.ExifPixelYDimension = stored.Height();
    if (thumbnail) {
        p.ExifThumbnail = std::make_unique<TImageBuffer>();
        TImageProc(&upright).ResampleTo(*p.ExifThumbnail, upright.Width() / 4, upright.Height() / 4, rfBicubic);
    }
    p.XmpPacket = kXmp;
    // Has to follow the settings above, since the segments are made from these parameters and
    // Encode is next.
    UpdateJpegMarkers(p);
    return Encode(stored, p);
}

// The reader reports failure through the abort flag, so the result is simply whether that flag
// stayed down.
bool Load(const std::vector<uint8_t>& bytes, TImageBuffer& image, TIOParams& params)
{
    TMemoryStream in(bytes);
    bool aborted = false;
    TProgressContext context;
    context.AbortFlag = &aborted;
    ReadJpegStream(in, nullptr, image, params, context, {});
    return !aborted;
}

// Owns a path, not an open file: the constructor creates nothing and the destructor removes
// whatever was written there, also when an ASSERT leaves the test early. The process id keeps
// parallel runs apart, but two objects alive at once in one process need different names.
class TempFile {
public:
    explicit TempFile(const std::string& name)
        : path_(fs::temp_directory_path() / ("velorin-orient-" + std::to_string(::getpid()) + "-" + name))
    {
    }
    ~TempFile() { fs::remove(path_); }
    std::string Path() const { return path_.string(); }

private:
    fs::path path_;
};

}  // namespace

TEST(XmpOrientation, OnlyTheTiffNamespacesOrientationChanges)
{
    struct Case {
        const char* name;
        std::string packet, expected;
        // The number of values changed, which is also what the function returns. Where it is 0 the
        // packet must stay the same byte for byte.
        int set;
    } cases[] = {
        {"attribute", "<d xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" tiff:Orientation=\"6\"/>",
         "<d xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" tiff:Orientation=\"1\"/>", 1},
        {"single quotes and spaces", "<d xmlns:tiff='http://ns.adobe.com/tiff/1.0/'\n tiff:Orientation = '8'/>",
         "<d xmlns:tiff='http://ns.adobe.com/tiff/1.0/'\n tiff:Orientation = '1'/>", 1},
        {"element", "<d xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"><tiff:Orientation> 3 </tiff:Orientation></d>",
         "<d xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"><tiff:Orientation>1</tiff:Orientation></d>", 1},
        {"another prefix", "<d xmlns:T=\"http://ns.adobe.com/tiff/1.0/\" T:Orientation=\"5\" tiff:Orientation=\"5\"/>",
         "<d xmlns:T=\"http://ns.adobe.com/tiff/1.0/\" T:Orientation=\"1\" tiff:Orientation=\"5\"/>", 1},
        {"two descriptions",
         "<a xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" tiff:Orientation=\"6\"/><b><tiff:Orientation>6</tiff:Orientation></b>",
         "<a xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" tiff:Orientation=\"1\"/><b><tiff:Orientation>1</tiff:Orientation></b>", 2},
        {"prefix of another namespace", "<d xmlns:tiff=\"http://example.com/\" tiff:Orientation=\"6\"/>",
         "<d xmlns:tiff=\"http://example.com/\" tiff:Orientation=\"6\"/>", 0},
        {"longer names and other namespaces",
         "<d xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
         "tiff:OrientationX=\"6\" exif:Orientation=\"6\" xtiff:Orientation=\"6\"/>",
         "<d xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
         "tiff:OrientationX=\"6\" exif:Orientation=\"6\" xtiff:Orientation=\"6\"/>", 0},
        {"empty and structured elements",
         "<d xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"><tiff:Orientation/><tiff:Orientation><rdf:value>6</rdf:value>"
         "</tiff:Orientation></d>",
         "<d xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"><tiff:Orientation/><tiff:Orientation><rdf:value>6</rdf:value>"
         "</tiff:Orientation></d>", 0},
        {"cut off", "<d xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" tiff:Orientation=\"6", "<d xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" tiff:Orientation=\"6", 0},
        {"none", "", "", 0},
    };
    // The packet is edited in place. The prefix counts only through the namespace it is bound to,
    // so T:Orientation changes while an unbound tiff:Orientation beside it does not; spaces around
    // an element's value go with the old value.
    for (Case& c : cases) {
        EXPECT_EQ(SetXmpOrientation(c.packet, 1), c.set) << c.name;
        EXPECT_EQ(c.packet, c.expected) << c.name;
    }
}

TEST(Orientation, TheProbeReadsWhatTheLoadReads)
{
    TImageBuffer upright;
    Upright(upright, 32, 16);
    TIOParams noExif;
    const std::vector<uint8_t> plain = Encode(upright, noExif);
    TIOParams exifWithoutTag;
    // EXIF data is present but no orientation is set. This is expected to read as 1, whereas a
    // file without EXIF reads as 0, so the two cases stay distinguishable.
    exifWithoutTag.HasExifData = true;
    UpdateJpegMarkers(exifWithoutTag);
    const std::vector<uint8_t> untagged = Encode(upright, exifWithoutTag);
    struct Case {
        std::vector<uint8_t> bytes;
        int32_t orientation;
    } cases[] = {{plain, 0}, {untagged, 1}};
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (int o = 1; o <= 8; ++o) all.push_back({OrientedJpeg(upright, o, false), o});
    for (const Case& c : all) {
        // The untagged case and orientation 1 share a file name. That works because each file is
        // removed at the end of its round, before the next is written.
        const TempFile file("probe-" + std::to_string(c.orientation) + ".jpg");
        WriteFile(file.Path(), c.bytes);
        // The probe reads the file and the load below reads the same bytes from memory; both are
        // held to one expected value.
        EXPECT_EQ(ProbeImageFile(file.Path()).Orientation, c.orientation);
        TImageBuffer image;
        TIOParams params;
        ASSERT_TRUE(Load(c.bytes, image, params));
        EXPECT_EQ(params.ExifOrientation, c.orientation);
    }
}

TEST(Orientation, LosslessTurnStandsEveryOrientationUprightWithItsMetadata)
{
    TImageBuffer upright;
    Upright(upright, 64, 48);  // whole 16 x 16 blocks of 4:2:0 either way round
    TImageBuffer uprightThumbnail;
    TImageProc(&upright).ResampleTo(uprightThumbnail, 16, 12, rfBicubic);
    // Starts at 2 because orientation 1 is already upright.
    for (int o = 2; o <= 8; ++o) {
        const std::string what = "orientation " + std::to_string(o);
        const std::vector<uint8_t> source = OrientedJpeg(upright, o);
        TImageBuffer loaded;
        TIOParams params;
        ASSERT_TRUE(Load(source, loaded, params));
        // Differs from the 72 the source was written with, so the check for 150 below shows that
        // the value came from the parameters and was not copied from the source.
        params.SetResolution(150);
        // Comes before the turn, which takes its metadata from these parameters; they must
        // describe the upright result by then.
        MarkUpright(params, o);
        std::vector<uint8_t> turned;
        ASSERT_TRUE(TurnJpegLosslessly(source, o, params, turned)) << what;

        TImageBuffer picture;
        TIOParams read;
        ASSERT_TRUE(Load(turned, picture, read)) << what;
        // For orientations 5 to 8 the stored width is 48, so 64 also shows that the sides were
        // swapped.
        ASSERT_EQ(picture.Width(), 64) << what;
        EXPECT_LT(MeanDifference(picture, upright), 2.0) << what;
        // The same pixels as the stored picture decoded and turned, but for the inverse DCT's rounding.
        TurnUpright(loaded, o);
        EXPECT_LT(MeanDifference(picture, loaded), 0.5) << what;
        EXPECT_EQ(read.ExifOrientation, 1) << what;
        ASSERT_TRUE(read.ExifThumbnail && !read.ExifThumbnail->IsEmpty()) << what;
        // Encoded twice at the thumbnail's quality: a few levels off, where a mirror is far off.
        EXPECT_LT(MeanDifference(*read.ExifThumbnail, uprightThumbnail), 6.0) << what;
        // A control for the limit above: a left-to-right mirror image must differ by more than 12,
        // twice the allowed 6, or the thumbnail check could pass for a wrongly turned one.
        TImageBuffer mirrored;
        mirrored.Assign(uprightThumbnail);
        TurnUpright(mirrored, 2);
        EXPECT_GT(MeanDifference(*read.ExifThumbnail, mirrored), 12.0) << what;
        // The source recorded 48 x 64 for orientations 5 to 8, so these fields must be swapped
        // along with the picture.
        EXPECT_EQ(read.ExifPixelXDimension, 64) << what;
        EXPECT_EQ(read.ExifPixelYDimension, 48) << what;
        EXPECT_NE(read.XmpPacket.find("tiff:Orientation=\"1\""), std::string::npos) << what;
        EXPECT_NE(read.XmpPacket.find("tiff:Make=\"Velo\""), std::string::npos) << what;
        EXPECT_EQ(read.HorizontalDpi, 150) << what;  // the JFIF segment says what the parameters say
        const std::vector<Segment> segments = Segments(turned);
        ASSERT_GE(segments.size(), 3u);
        EXPECT_EQ(segments[0].code, 0xE0) << what;
    }
    // A resolution beyond the JFIF fields' 16 bits is written as a save writes it, never cut.
    const std::vector<uint8_t> source = OrientedJpeg(upright, 6);
    TImageBuffer loaded;
    TIOParams params;
    ASSERT_TRUE(Load(source, loaded, params));
    // Cut to 16 bits, 100000 would turn into 34464, a plausible but wrong figure.
    params.SetResolution(100000);
    MarkUpright(params, 6);
    std::vector<uint8_t> turned;
    ASSERT_TRUE(TurnJpegLosslessly(source, 6, params, turned));
    const std::vector<Segment> segments = Segments(turned);
    // The slice below reads up to index 11 of the payload, so its length is asserted first.
    ASSERT_TRUE(!segments.empty() && segments[0].code == 0xE0 && segments[0].payload.size() >= 12);
    // After the five-byte JFIF identifier and two version bytes come the unit at index 7 and the
    // two 16-bit densities: unit 0 with 1 to 1.
    EXPECT_EQ(std::vector<uint8_t>(segments[0].payload.begin() + 7, segments[0].payload.begin() + 12),
              (std::vector<uint8_t>{0, 0, 1, 0, 1}));  // an aspect ratio: the EXIF block holds the figures
    TImageBuffer picture;
    TIOParams read;
    ASSERT_TRUE(Load(turned, picture, read));
    EXPECT_EQ(read.ExifXResolution, 100000);
}

TEST(Orientation, LosslessTurnOnlyWhereNoPartialBlockWouldMove)
{
    // 4:2:0 blocks are 16 x 16: a turn may leave partial blocks at the right and bottom edges,
    // never move them to the left or top.
    struct Case {
        // The sides as stored, before the turn. 48 is three whole blocks, while 50 leaves a
        // partial block of 2 pixels at the right or bottom.
        int w, h, orientation;
        // Follows from where the partial edge goes. Orientation 6 takes the right edge to the
        // bottom and the bottom edge to the left, so 50 x 48 can be turned and 48 x 50 cannot;
        // orientation 5 swaps right and bottom, so even 50 x 50 can.
        bool perfect;
    } cases[] = {
        {50, 48, 2, false}, {48, 50, 2, true},  {50, 48, 4, true},  {48, 50, 4, false}, {50, 50, 5, true},
        {50, 48, 6, true},  {48, 50, 6, false}, {48, 50, 8, true},  {50, 48, 8, false}, {48, 48, 3, true},
        {48, 50, 3, false}, {50, 48, 7, false}, {48, 48, 7, true},
    };
    for (const Case& c : cases) {
        TImageBuffer upright;
        Upright(upright, c.w, c.h);
        // The stored picture has these sides.
        TurnUpright(upright, c.orientation);
        // Turns the picture back while storing it. For 50 x 48 under orientation 6, the picture
        // was made 48 x 50 above and is stored as 50 x 48 again.
        const std::vector<uint8_t> source = OrientedJpeg(upright, c.orientation, false);
        TImageBuffer loaded;
        TIOParams params;
        ASSERT_TRUE(Load(source, loaded, params));
        ASSERT_EQ(loaded.Width(), c.w);
        std::vector<uint8_t> turned;
        // A turn that would move a partial block is refused as a whole; the edge is not trimmed to
        // make it possible.
        EXPECT_EQ(TurnJpegLosslessly(source, c.orientation, params, turned), c.perfect)
            << c.w << "x" << c.h << " orientation " << c.orientation;
        // A refusal leaves the output empty, so a caller cannot take a half-made file for a
        // result.
        EXPECT_EQ(turned.empty(), !c.perfect);
    }
    // Not a JPEG at all.
    TIOParams params;
    std::vector<uint8_t> turned;
    // Only the start and end of image markers, with no frame between them to turn.
    EXPECT_FALSE(TurnJpegLosslessly({0xFF, 0xD8, 0xFF, 0xD9}, 6, params, turned));
}
