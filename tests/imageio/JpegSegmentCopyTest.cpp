// A JPEG written anew around its compressed picture: the picture's bytes as they were, the
// metadata segments as given, and files whose structure cannot be taken apart refused whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "JpegTestUtil.h"
#include "imageio/ImageIO.h"
#include "imageio/jpeg/JpegMarkerUpdate.h"
#include "imageio/jpeg/JpegSegmentCopy.h"

using namespace velorin;
using namespace velorin::test;
namespace fs = std::filesystem;

namespace {

class JpegCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("velorin-jpegcopy-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

std::vector<uint8_t> Decoded(const std::string& path)
{
    TImageIO io;
    io.LoadFile(path);
    if (io.Aborted()) return {};
    TImageBuffer& b = *io.Buffer();
    EXPECT_EQ(b.PixelFormat(), pf24RGB);
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < b.Height(); ++y) {
        const uint8_t* row = b.Row(y);
        pixels.insert(pixels.end(), row, row + static_cast<size_t>(b.Width()) * 3);
    }
    return pixels;
}

}  // namespace

TEST_F(JpegCopy, EveryFixtureKeepsItsPictureByteForByte)
{
    if (!fs::exists(VELORIN_FIXTURES)) GTEST_SKIP() << "fixtures missing";
    int copied = 0;
    for (const auto& entry : fs::directory_iterator(VELORIN_FIXTURES)) {
        if (entry.path().extension() != ".jpg") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string source = entry.path().string(), target = Path("copy.jpg");
        TImageIO io;
        io.LoadFile(source);
        ASSERT_FALSE(io.Aborted());
        io.IOParams().ClearMetadata();  // only the frame's own segments stay
        ASSERT_EQ(io.SaveJpegCopy(source, target, {}), TJpegCopyResult::Written);
        EXPECT_FALSE(io.Aborted());
        const std::vector<uint8_t> in = ReadFile(source), out = ReadFile(target);
        // From the frame to the end of image the bytes are the source's.
        EXPECT_TRUE(SamePicture(in, out));
        // Only a JFIF APP0 and Adobe APP14 stand among the segments before it.
        for (const Segment& s : Segments(out)) {
            if ((s.code < 0xE0 || s.code > 0xEF) && s.code != 0xFE) continue;
            const bool jfif = s.code == 0xE0 && s.payload.size() >= 5 && std::equal(s.payload.begin(), s.payload.begin() + 5, "JFIF");
            const bool adobe = s.code == 0xEE && s.payload.size() >= 5 && std::equal(s.payload.begin(), s.payload.begin() + 5, "Adobe");
            EXPECT_TRUE(jfif || adobe) << int(s.code);
        }
        EXPECT_EQ(Decoded(target), Decoded(source));
        ++copied;
    }
    EXPECT_GE(copied, 30);
}

TEST_F(JpegCopy, MetadataSegmentsStandAsGivenAndNothingAfterTheEndOfImage)
{
    // A file with its EXIF before its JFIF, an Adobe segment, a comment, and a trailer.
    const std::string source = Fixture("all-segments-kitchen-sink.jpg"), target = Path("copy.jpg");
    if (!fs::exists(source)) GTEST_SKIP() << "fixtures missing";
    TImageIO io;
    io.LoadFile(source);
    const int32_t kept = io.IOParams().JpegMarkers.Count();
    ASSERT_GT(kept, 20);
    ASSERT_EQ(io.SaveJpegCopy(source, target, {}), TJpegCopyResult::Written);
    const std::vector<uint8_t> in = ReadFile(source), out = ReadFile(target);
    EXPECT_LT(out.size() + 3913, in.size() + 1);  // the trailer stayed behind
    TImageIO again;
    again.LoadFile(target);
    ASSERT_FALSE(again.Aborted());
    // The same segments, each byte for byte, the EXIF one first among APP1 as a save writes them;
    // only the multi-picture index stays behind with the pictures it points at.
    TMarkerList expected;
    expected.CopyFrom(&io.IOParams().JpegMarkers);
    RemoveMultiPictureIndex(expected);
    ASSERT_EQ(expected.Count(), kept - 1);
    expected.SortForWriting();
    const TMarkerList& got = again.IOParams().JpegMarkers;
    ASSERT_EQ(got.Count(), expected.Count());
    for (int32_t i = 0; i < got.Count(); ++i) {
        EXPECT_EQ(got.Code(i), expected.Code(i)) << i;
        EXPECT_EQ(got.Payload(i), expected.Payload(i)) << i;
    }
    const std::vector<Segment> segments = Segments(out);
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments[0].code, 0xE0);  // the file's JFIF comes first
}

TEST_F(JpegCopy, StructuresThatCannotBeTakenApartAreRefusedWhole)
{
    const std::vector<uint8_t> good = ReadFile(TestData("gray-jfif-com.jpg"));
    ASSERT_GT(good.size(), 100u);
    const size_t frame = FrameAt(good);
    ASSERT_GT(frame, 0u);
    auto insertAt = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> f = good;
        f.insert(f.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
        return f;
    };
    const std::vector<uint8_t> secondFrame(good.begin() + static_cast<std::ptrdiff_t>(frame),
                                           good.begin() + static_cast<std::ptrdiff_t>(frame + 2 + (good[frame + 2] << 8 | good[frame + 3])));
    std::vector<uint8_t> noFrame = good;
    noFrame.erase(noFrame.begin() + static_cast<std::ptrdiff_t>(frame), noFrame.begin() + static_cast<std::ptrdiff_t>(frame + secondFrame.size()));
    std::vector<uint8_t> longSegment = insertAt(2, {0xFF, 0xFE, 0xFF, 0xF0, 'x'});
    longSegment.resize(2 + 5 + 100);  // a comment claiming more than the file holds
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no end of image", std::vector<uint8_t>(good.begin(), good.end() - 2)},
        {"cut in the scan", std::vector<uint8_t>(good.begin(), good.end() - 40)},
        {"a segment past the end", longSegment},
        {"a second frame", insertAt(frame, secondFrame)},
        {"no frame", noFrame},
        {"bytes that are no marker", insertAt(frame, {0x00, 0x00})},
        {"a start of image again", insertAt(frame, {0xFF, 0xD8})},
        {"a hierarchical marker", insertAt(frame, {0xFF, 0xDE, 0x00, 0x04, 0x00, 0x00})},
        {"a restart marker outside a scan", insertAt(frame, {0xFF, 0xD0})},
        {"a length below two", insertAt(2, {0xFF, 0xFE, 0x00, 0x01})},
        {"no start of image", std::vector<uint8_t>(good.begin() + 2, good.end())},
    };
    TMarkerList none;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMemoryStream in(c.bytes), out;
        EXPECT_EQ(CopyJpegAroundSegments(in, out, none), TJpegCopyResult::Unsafe);
    }
    TMemoryStream in(good), out;
    EXPECT_EQ(CopyJpegAroundSegments(in, out, none), TJpegCopyResult::Written);
    const size_t written = out.Bytes().size();

    // Through the I/O component the target stays as it was, and no temporary file is left.
    const std::string source = Path("cut.jpg"), target = Path("target.jpg");
    WriteFile(source, cases[1].bytes);
    WriteFile(target, {'o', 'l', 'd'});
    TImageIO io;
    EXPECT_EQ(io.SaveJpegCopy(source, target, {}), TJpegCopyResult::Unsafe);
    EXPECT_TRUE(io.Aborted());
    EXPECT_EQ(ReadFile(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

    // A write that falls short is told apart from a structure that is refused.
    for (size_t limit : {size_t{1}, written / 2, written - 1}) {
        TMemoryStream again(good);
        TRefusingStream refusing(limit);
        EXPECT_EQ(CopyJpegAroundSegments(again, refusing, none), TJpegCopyResult::WriteFailed) << limit;
    }
}

TEST_F(JpegCopy, AColourTransformSegmentStaysWhenEveryOtherSegmentGoes)
{
    // CMYK and YCCK pictures depend on their Adobe segment, which is no metadata.
    for (const std::string name : {"cmyk-adobe.jpg", "ycck-adobe-exif-xmp.jpg"}) {
        SCOPED_TRACE(name);
        const std::string source = TestData(name), target = Path("copy.jpg");
        TImageIO io;
        io.LoadFile(source);
        io.IOParams().ClearMetadata();
        ASSERT_EQ(io.SaveJpegCopy(source, target, {}), TJpegCopyResult::Written);
        EXPECT_EQ(Decoded(target), Decoded(source));
    }
}

TEST_F(JpegCopy, TheMultiPictureIndexGoesWithThePicturesAfterTheEndOfImage)
{
    // The index stands before the frame and points past the end of image, where the copy stops.
    const std::vector<uint8_t> plain = ReadFile(TestData("xmp-iptc-icc-exif-mm.jpg"));
    ASSERT_FALSE(plain.empty());
    const std::string index("MPF\0II*\0\x08\0\0\0", 12);
    std::vector<uint8_t> bytes(plain.begin(), plain.begin() + 2);
    bytes.insert(bytes.end(), {0xFF, 0xE2, 0, static_cast<uint8_t>(index.size() + 2)});
    bytes.insert(bytes.end(), index.begin(), index.end());
    bytes.insert(bytes.end(), plain.begin() + 2, plain.end());
    bytes.insert(bytes.end(), plain.begin(), plain.end());  // the second picture
    const std::string source = Path("mpf.jpg"), target = Path("copy.jpg");
    WriteFile(source, bytes);
    TImageIO io;
    io.LoadFile(source);
    ASSERT_FALSE(io.Aborted());
    const int32_t segments = io.IOParams().JpegMarkers.Count();
    ASSERT_EQ(io.SaveJpegCopy(source, target, {}), TJpegCopyResult::Written);
    const std::vector<uint8_t> out = ReadFile(target);
    EXPECT_EQ(std::search(out.begin(), out.end(), index.begin(), index.begin() + 4), out.end());
    TImageIO again;
    again.LoadFile(target);
    ASSERT_FALSE(again.Aborted());
    EXPECT_EQ(again.IOParams().JpegMarkers.Count(), segments - 1);
    EXPECT_EQ(Decoded(target), Decoded(source));
}
