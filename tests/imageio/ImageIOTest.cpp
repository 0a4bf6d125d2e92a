/*
 * Drives loading and saving through real files in a scratch directory and checks what ends up on
 * disk as well as in memory. A TImageIO keeps its buffer, parameters and abort flag from one call
 * to the next, so round trips load into a second object, while the tests of leftovers reuse one on
 * purpose. JPEG results are judged by splitting the saved file into segments and looking at their
 * codes and payloads. Failures show in two ways: a file that cannot be opened raises, while
 * unreadable content or a refused save only sets the flag, so the tests ask for it after each step
 * that matters.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "JpegTestUtil.h"
#include "imageio/io/AtomicFile.h"
#include "imageio/BuiltInCodecs.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/ImageIO.h"
#include "imageio/ImageProbe.h"
#include "imageio/metadata/ExifSignature.h"
#include "imageio/metadata/XmpBlock.h"
#include "../imaging/TestImages.h"

using namespace velorin;
using namespace velorin::test;
namespace fs = std::filesystem;

namespace {

// Gives each test its own directory, named after the process and the test, so that parallel runs
// do not meet. SetUp deletes it first because a crashed run with the same process number may have
// left files, and some tests count the entries.
class ImageIOFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("velorin-io-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// Returns the codes of the APP0 to APP15 and COM segments in file order, repeats included. Tables,
// frames and scans are dropped, so a test can compare the metadata layout alone.
std::vector<uint8_t> Codes(const std::vector<uint8_t>& file)
{
    std::vector<uint8_t> codes;
    for (const Segment& s : Segments(file))
        if ((s.code >= 0xE0 && s.code <= 0xEF) || s.code == 0xFE) codes.push_back(s.code);
    return codes;
}

// Collects the standard output of a shell command until end of file. An empty result can mean that
// the command printed nothing or that it could not be started; the exit status is not passed on.
std::string RunCommand(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

}  // namespace

TEST(FileFormatRegistry, ReadableNamesByExtension)
{
    struct Case { const char* name; bool readable; } cases[] = {
        {"a.JPG", true}, {"b.jpeg", true}, {"c.JiF", true}, {"d.pdf", false}, {"e.eps", false},
        {"nodot", false}, {"f.png", true}, {"g.ppm", true}, {"/tmp/x.jpg/photo", false}};
    // In the last name the dot belongs to a directory, so the file itself has no extension and
    // must not count as a JPEG.
    for (auto c : cases) EXPECT_EQ(IsReadableFile(c.name), c.readable) << c.name;
    EXPECT_EQ(FileFormatRegistry().front().TypeCode, 1);
    // The lookup takes the extension with its dot and ignores case; an empty one finds no row
    // rather than the first.
    EXPECT_EQ(FindFormatByExtension(".JPE")->TypeCode, 3);
    EXPECT_EQ(FindFormatByExtension(""), nullptr);
}

TEST_F(ImageIOFiles, OpenErrorKeepsThePreviousImageAndClearsMetadata)
{
    TImageIO io;
    io.Buffer()->Allocate(5, 4, pf24RGB);
    io.IOParams().XmpPacket = "<x/>";
    int finished = 0;
    // Counts the notifications: the handler has to run exactly once even though the load leaves by
    // an exception.
    io.OnFinishWork = [&](TImageIO&) { ++finished; };
    try {
        io.LoadFile(Path("missing.jpg"));
        // Reached only if the load returns normally, which would mean the missing file went
        // unnoticed.
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + Path("missing.jpg") + "\". No such file or directory");
    }
    EXPECT_TRUE(io.Aborted());
    EXPECT_EQ(finished, 1);
    // The old picture stays at width 5 while the XMP text set above is gone, so metadata is reset
    // before the open is tried.
    EXPECT_EQ(io.Buffer()->Width(), 5);
    EXPECT_TRUE(io.IOParams().XmpPacket.empty());
}

TEST_F(ImageIOFiles, BrokenFilesSetTheAbortFlagWithoutRaising)
{
    const auto good = ReadFile(TestData("gray-jfif-com.jpg"));
    WriteFile(Path("cut.jpg"), std::vector<uint8_t>(good.begin(), good.begin() + 100));
    WriteFile(Path("text.jpg"), std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});
    WriteFile(Path("empty.jpg"), {});
    for (const char* name : {"cut.jpg", "text.jpg", "empty.jpg"}) {
        TImageIO io;
        io.LoadFile(Path(name));
        EXPECT_TRUE(io.Aborted()) << name;
        // The type is 3 even for the text and the empty file, so it is set although nothing could
        // be decoded.
        EXPECT_EQ(io.IOParams().LastFileType, 3) << name;
    }
}

TEST_F(ImageIOFiles, MissingDensityLoadsAsDefaultResolution)
{
    TImageBuffer img(8, 8, pf24RGB);
    TIOParams p;
    auto bytes = Encode(img, p);
    // In a JFIF header byte 13 is the density unit and bytes 14 to 17 the two densities: 2 for
    // SOI, 2 for the marker, 2 for the length, 5 for the identifier and 2 for the version make 13.
    // Unit 0 with 1 by 1 states only a pixel aspect ratio, so the load has to fall back to 300.
    bytes[13] = 0;
    bytes[14] = 0; bytes[15] = 1;
    bytes[16] = 0; bytes[17] = 1;
    WriteFile(Path("d.jpg"), bytes);
    TImageIO io;
    io.LoadFile(Path("d.jpg"));
    EXPECT_EQ(io.IOParams().HorizontalDpi, 300);
    EXPECT_EQ(io.IOParams().VerticalDpi, 300);
}

TEST_F(ImageIOFiles, SaveByExtensionAndBufferFormats)
{
    TImageIO io;
    io.Buffer()->Allocate(10, 10, pf8g);
    io.SaveFile(Path("g.JPEG"));
    EXPECT_FALSE(io.Aborted());
    // Saving as JPEG converts the object's own buffer, so an 8-bit grey picture is 24-bit
    // afterwards. The 1-bit one below keeps its format.
    EXPECT_EQ(io.Buffer()->PixelFormat(), pf24RGB);
    io.Buffer()->Allocate(10, 10, pf1g);
    io.SaveFile(Path("b.Jif"));
    EXPECT_EQ(io.Buffer()->PixelFormat(), pf1g);
    EXPECT_EQ(ReadFile(Path("b.Jif"))[1], 0xD8);
    io.SaveFile(Path("x.gif"));  // no encoder of ours: refused, nothing created
    EXPECT_TRUE(io.Aborted());
    EXPECT_FALSE(fs::exists(Path("x.gif")));
    // The two JPEG files must be there, or the loop below would pass without looking at any name.
    EXPECT_TRUE(fs::is_empty(dir_) == false);
    // A search backwards from position 0 can match only at the start, so npos means the name does
    // not begin with the temporary prefix.
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().rfind(TAtomicFile::kPrefix, 0), std::string::npos);
}

TEST_F(ImageIOFiles, EveryExtensionOfAFormatWithACodecSavesAndLoadsThroughIt)
{
    // The registry's rows decide: a save and a load under any extension a row lists reach the
    // codec of that row's type, and the probe reads what the save wrote.
    int rows = 0;
    for (const TFileFormatInfo& entry : FileFormatRegistry()) {
        if (!FindBuiltInCodec(entry)) continue;
        ++rows;
        // The added separator lets the loop treat the last extension like the others: "a;b;"
        // yields the ranges 0 to 1 and 2 to 3, then the search from 4 finds nothing and ends it.
        std::string list = entry.Extensions + ";";
        for (size_t start = 0, end; (end = list.find(';', start)) != std::string::npos; start = end + 1) {
            const std::string name = Path("x." + list.substr(start, end - start));
            TImageIO io;
            io.Buffer()->Allocate(9, 5, pf24RGB);
            FillPattern(*io.Buffer(), 2);
            io.SaveFile(name);
            if (!entry.Writer) {
                // Read only (HEIF): the save is refused and leaves nothing.
                EXPECT_TRUE(io.Aborted()) << name;
                EXPECT_FALSE(fs::exists(name)) << name;
                continue;
            }
            ASSERT_FALSE(io.Aborted()) << name;
            EXPECT_EQ(io.IOParams().LastFileType, entry.TypeCode) << name;
            TImageIO back;
            back.LoadFile(name);
            EXPECT_FALSE(back.Aborted()) << name;
            EXPECT_EQ(back.IOParams().LastFileType, entry.TypeCode) << name;
            EXPECT_EQ(back.Buffer()->Width(), 9) << name;
            const TImageProbe probe = ProbeImageFile(name);
            EXPECT_EQ(probe.TypeCode, entry.TypeCode) << name;
            EXPECT_EQ(probe.Width, 9) << name;
            EXPECT_EQ(probe.Height, 5) << name;
        }
    }
    // Rows without a codec are skipped above, so this count catches a codec that is no longer
    // found. Read-only rows are included, as they are counted before the writer is looked at.
    EXPECT_EQ(rows, 8);  // JPEG, TIFF, PNG, BMP, the portable pixmaps, HEIF, AVIF and WebP
}

TEST_F(ImageIOFiles, PortablePixmapRoundTripIsExact)
{
    for (TPixelFormat f : {pf24RGB, pf8g, pf1g}) {
        TImageIO io;
        io.Buffer()->Allocate(13, 7, f);
        FillPattern(*io.Buffer(), 4);
        const std::string name = Path(f == pf24RGB ? "a.ppm" : (f == pf8g ? "a.pgm" : "a.pbm"));
        io.SaveFile(name);
        ASSERT_FALSE(io.Aborted());
        TImageIO back;
        back.LoadFile(name);
        ASSERT_FALSE(back.Aborted());
        ASSERT_EQ(back.Buffer()->PixelFormat(), f);
        const int bytes = f == pf1g ? 1 : BytesPerPixelOf(f) * 13;
        for (int y = 0; y < 7; ++y) {
            if (f == pf1g) {
                EXPECT_EQ(back.Buffer()->Row(y)[0], io.Buffer()->Row(y)[0]);
                // Thirteen 1-bit pixels fill one byte and five bits of the next. The mask 0xF8
                // keeps those five and ignores the three padding bits, which carry no picture.
                EXPECT_EQ(back.Buffer()->Row(y)[1] & 0xF8, io.Buffer()->Row(y)[1] & 0xF8);
            } else {
                EXPECT_EQ(0, memcmp(back.Buffer()->Row(y), io.Buffer()->Row(y), bytes));
            }
        }
    }
}

TEST_F(ImageIOFiles, PngTiffAndBmpRoundTripsKeepPixelsResolutionAndAlpha)
{
    struct Case { const char* name; int32_t type; bool alpha; } cases[] = {
        {"a.png", 8, true}, {"b.TIF", 1, true}, {"c.bmp", 5, false}, {"d.tiff", 1, false}, {"e.png", 8, false}};
    for (auto c : cases) {
        TImageIO io;
        io.Buffer()->Allocate(37, 21, pf24RGB);
        FillPattern(*io.Buffer(), 6);
        if (c.alpha) FillPattern(*io.Buffer()->AlphaChannel(), 7);
        io.IOParams().SetResolution(150);
        io.SaveFile(Path(c.name));
        ASSERT_FALSE(io.Aborted()) << c.name;
        TImageIO back;
        back.LoadFile(Path(c.name));
        ASSERT_FALSE(back.Aborted()) << c.name;
        EXPECT_EQ(back.IOParams().LastFileType, c.type) << c.name;
        // PNG and BMP hold density in whole pixels per metre. 150 dpi is about 5905.5, so the
        // stored value is slightly off and has to be rounded back to 150 on load.
        EXPECT_EQ(back.IOParams().HorizontalDpi, 150) << c.name;
        ASSERT_EQ(back.Buffer()->Width(), 37);
        ASSERT_EQ(back.Buffer()->PixelFormat(), pf24RGB);
        // Compares the 37 * 3 = 111 bytes of pixels in a row and leaves out any padding after
        // them.
        for (int y = 0; y < 21; ++y)
            ASSERT_EQ(0, memcmp(back.Buffer()->Row(y), io.Buffer()->Row(y), 37 * 3)) << c.name << " row " << y;
        EXPECT_EQ(back.Buffer()->HasAlphaChannel(), c.alpha) << c.name;
        if (c.alpha) {
            EXPECT_EQ(0, memcmp(back.Buffer()->AlphaChannel()->Row(5), io.Buffer()->AlphaChannel()->Row(5), 37));
        }
    }
    // Only the first four bytes match the eight-byte PNG signature, and the file ends after seven,
    // so the load must set the flag without raising.
    WriteFile(Path("bad.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
    TImageIO broken;
    broken.LoadFile(Path("bad.png"));
    EXPECT_TRUE(broken.Aborted());
}

TEST_F(ImageIOFiles, LoadAndSaveKeepTheSegments)
{
    struct Case { const char* file; TJpegColorSpace space; } cases[] = {
        {"xmp-iptc-icc-exif-mm.jpg", jcYCbCr}, {"iptc-rich.jpg", jcYCbCr}, {"ycck-adobe-exif-xmp.jpg", jcYCbCrK},
        {"gray-jfif-com.jpg", jcGrayScale}, {"makernote-canon-mm-badoffsets-com.jpg", jcYCbCr}};
    for (auto c : cases) {
        const auto source = ReadFile(TestData(c.file));
        TImageIO io;
        io.LoadFile(TestData(c.file));
        ASSERT_FALSE(io.Aborted()) << c.file;
        EXPECT_EQ(io.IOParams().JpegColorSpace, c.space) << c.file;
        io.SaveFile(Path("out.jpg"));
        ASSERT_FALSE(io.Aborted()) << c.file;
        const auto saved = ReadFile(Path("out.jpg"));

        // Every kept segment of the source is in the saved file unchanged, except the first APP0 and
        // APP14 (made anew), EXIF (rebuilt) and APP13, whose resolution resource takes the image's resolution.
        std::vector<std::vector<uint8_t>> kept, written;
        // Only the first APP0 is made anew by a save; a later one is expected to come through like
        // any other kept segment.
        bool firstApp0 = true;
        size_t app13 = 0, app13Saved = 0;
        for (const Segment& s : Segments(source)) {
            if (s.code == 0xE0 && firstApp0) { firstApp0 = false; continue; }
            // APP13 is compared by total size, since its resolution value may change but not its
            // length. APP14 (0xEE) matches none of these branches and is left out.
            if (s.code == 0xED) app13 += s.payload.size();
            else if (s.code == 0xE1 && IsExifBlock(s.payload.data(), s.payload.size())) continue;  // rebuilt
            else if ((s.code >= 0xE0 && s.code <= 0xEC) || s.code == 0xEF || s.code == 0xFE) kept.push_back(s.payload);
        }
        for (const Segment& s : Segments(saved)) {
            written.push_back(s.payload);
            if (s.code == 0xED) app13Saved += s.payload.size();
        }
        // Looks for the payload anywhere in the saved file; the order is checked separately below.
        for (const auto& k : kept) EXPECT_NE(std::find(written.begin(), written.end(), k), written.end()) << c.file;
        EXPECT_EQ(app13, app13Saved) << c.file;
        // After the header segments the library writes itself, the kept ones follow in code order.
        auto codes = Codes(saved);
        // APP14 and the leading APP0 come from the library and do not follow code order, so they
        // are taken out first. For example E0 EE E1 E2 FE becomes E1 E2 FE, which is sorted.
        codes.erase(std::remove_if(codes.begin(), codes.end(), [](uint8_t k) { return k == 0xEE; }), codes.end());
        if (!codes.empty() && codes.front() == 0xE0) codes.erase(codes.begin());
        EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end())) << c.file;
    }
}

TEST_F(ImageIOFiles, IccChunksAndProgressiveModeSurvive)
{
    const std::string file = Fixture("icc-multichunk-progressive.jpg");
    if (!fs::exists(file)) GTEST_SKIP() << "fixture collection not present";
    TImageIO io;
    io.LoadFile(file);
    ASSERT_FALSE(io.Aborted());
    EXPECT_TRUE(io.IOParams().JpegProgressive);
    ASSERT_TRUE(io.IOParams().EmbeddedIccProfile);
    EXPECT_EQ(io.IOParams().EmbeddedIccProfile->bytes.size(), 399788u);
    io.SaveFile(Path("p.jpg"));
    int chunk = 0;
    bool progressive = false;
    for (const Segment& s : Segments(ReadFile(Path("p.jpg")))) {
        if (s.code == 0xE2) {
            // An ICC payload starts with a 12-byte identifier, so byte 12 is the chunk number. It
            // counts from 1 and must rise by one per segment, or readers could not join the
            // profile.
            EXPECT_EQ(s.payload[12], ++chunk);
        }
        progressive |= s.code == 0xC2;
    }
    // A segment has room for 65533 - 14 = 65519 profile bytes. Six hold 393114, so 399788 bytes
    // need a seventh.
    EXPECT_EQ(chunk, 7);
    EXPECT_TRUE(progressive);
}

// One I/O component loads photo after photo, as a run's job does: a photo of another format loaded
// after a CMYK, a progressive or a cut-short JPEG is saved as JPEG as it would be on its own, in
// YCbCr and baseline, never in the colour space or mode of the JPEG before it, nor called damaged.
TEST_F(ImageIOFiles, AnotherFormatAfterAJpegTakesNothingOfItsCoding)
{
    const std::string progressive = Path("progressive.jpg"), cut = Path("cut.jpg");
    {
        TImageIO io;
        io.Buffer()->Allocate(48, 32, pf24RGB);
        FillPattern(*io.Buffer(), 3);
        io.IOParams().JpegProgressive = true;
        io.SaveFile(progressive);
        ASSERT_FALSE(io.Aborted());
        const std::vector<uint8_t> whole = ReadFile(TestData("gray-jfif-com.jpg"));
        // Two thirds of the file keep the headers and part of the picture, so this one loads and
        // is marked damaged, whereas the 100-byte cut in the earlier test aborts.
        WriteFile(cut, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 2 / 3)));
    }
    const std::vector<std::string> others = {"b.png", "c.webp", "d.tif", "e.avif"};
    for (const std::string& other : others) {
        TImageIO io;
        io.Buffer()->Allocate(40, 30, pf24RGB);
        FillPattern(*io.Buffer(), 5);
        io.SaveFile(Path(other));
        ASSERT_FALSE(io.Aborted()) << other;
    }
    const struct {
        std::string jpeg;
        bool damaged;
    } before[] = {{TestData("cmyk-adobe.jpg"), false}, {progressive, false}, {cut, true}};
    for (const auto& b : before) {
        for (const std::string& other : others) {
            SCOPED_TRACE(b.jpeg + " then " + other);
            // Both loads must use the same object: a new one would have no leftovers to find.
            TImageIO io;
            io.LoadFile(b.jpeg);
            ASSERT_FALSE(io.Aborted());
            ASSERT_EQ(io.IOParams().JpegPictureDamaged, b.damaged);
            io.LoadFile(Path(other));
            ASSERT_FALSE(io.Aborted());
            EXPECT_FALSE(io.IOParams().JpegPictureDamaged);
            io.SaveFile(Path("out.jpg"));
            ASSERT_FALSE(io.Aborted());
            // In a frame header payload byte 0 is the precision, 1 to 4 the height and width, and
            // 5 the number of components. The zeros make both checks fail if no frame of either
            // kind is found.
            int components = 0, frame = 0;
            for (const Segment& s : Segments(ReadFile(Path("out.jpg"))))
                if (s.code == 0xC0 || s.code == 0xC2) frame = s.code, components = s.payload[5];
            EXPECT_EQ(components, 3);
            EXPECT_EQ(frame, 0xC0);
        }
    }
}

TEST_F(ImageIOFiles, ExifIsWrittenBeforeAComThatPrecededIt)
{
    TImageIO io;
    io.Buffer()->Allocate(8, 8, pf24RGB);
    // The smallest EXIF block with a directory: 6 bytes of identifier, 8 of big-endian TIFF header
    // pointing to offset 8, and a 2-byte entry count of zero, 16 in all.
    const std::string com = "hello", exif("Exif\0\0MM\0\x2a\0\0\0\x08\0\0", 16);
    io.IOParams().JpegMarkers.Add(0xFE, reinterpret_cast<const uint8_t*>(com.data()), 5);
    io.IOParams().JpegMarkers.Add(0xE1, reinterpret_cast<const uint8_t*>(exif.data()), 16);
    io.SaveFile(Path("o.jpg"));
    // The comment was added first, yet the EXIF segment must come right after APP0.
    EXPECT_EQ(Codes(ReadFile(Path("o.jpg"))), (std::vector<uint8_t>{0xE0, 0xE1, 0xFE}));
}

TEST_F(ImageIOFiles, ClearingMetadataBeforeSaving)
{
    TImageIO io;
    io.LoadFile(TestData("xmp-iptc-icc-exif-mm.jpg"));
    io.IOParams().ClearExif();
    io.SaveFile(Path("noexif.jpg"));
    bool exif = false, xmp = false;
    for (const Segment& s : Segments(ReadFile(Path("noexif.jpg")))) {
        // EXIF and XMP both use code 0xE1, so only the content tells which of them is still there.
        exif |= s.code == 0xE1 && IsExifBlock(s.payload.data(), s.payload.size());
        xmp |= s.code == 0xE1 && FindXmpPacket(s.payload.data(), s.payload.size()) >= 0;
    }
    EXPECT_FALSE(exif);
    EXPECT_TRUE(xmp);
    // Works on the parameters left by the first save, without a new load; only the APP0 the
    // library writes itself may remain.
    io.IOParams().ClearMetadata();
    io.SaveFile(Path("bare.jpg"));
    EXPECT_EQ(Codes(ReadFile(Path("bare.jpg"))), (std::vector<uint8_t>{0xE0}));
}

TEST_F(ImageIOFiles, ExiftoolReadsTheSameIptcXmpAndIccAfterASave)
{
    if (RunCommand("command -v exiftool").empty()) GTEST_SKIP() << "exiftool not installed";
    const std::string src = TestData("xmp-iptc-icc-exif-mm.jpg");
    TImageIO io;
    io.LoadFile(src);
    io.SaveFile(Path("e.jpg"));
    // EXIF is left out of the comparison because a save rebuilds it.
    const std::string args = " -s -s -s -G1 -IPTC:all -XMP-dc:all -ICC_Profile:ProfileDescription ";
    const std::string before = RunCommand("exiftool" + args + "'" + src + "'");
    const std::string after = RunCommand("exiftool" + args + "'" + Path("e.jpg") + "'");
    // Without this, two empty outputs would count as equal.
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(before, after);
    EXPECT_EQ(RunCommand("exiftool -s -s -s -Warning '" + Path("e.jpg") + "'"), "");
}

TEST_F(ImageIOFiles, FailedSaveLeavesTheExistingTargetUntouched)
{
    const std::string target = Path("keep.jpg");
    const auto original = ReadFile(TestData("xmp-iptc-icc-exif-mm.jpg"));
    WriteFile(target, original);
    // The size limit holds for a whole process, so the save runs in a child and the parent can
    // still write and check files.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file size limit makes every write past 4 KiB fail, as a full disk would.
        struct rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        // By default this signal would kill the child at the limit. When it is ignored the write
        // returns an error, which is the path under test.
        signal(SIGXFSZ, SIG_IGN);
        TImageIO io;
        io.Buffer()->Allocate(400, 400, pf24RGB);
        FillPattern(*io.Buffer(), 1);
        io.IOParams().JpegQuality = 100;
        io.SaveFile(target);
        // Leaves at once, so the child neither goes on with the test run nor removes the directory
        // the parent is about to inspect. Status 0 stands for a failed save, the wanted outcome.
        _exit(io.Aborted() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Tells a child that ended by itself from one killed by a signal, whose exit status would mean
    // nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save should have reported failure";
    // The old content must be there byte for byte, so a save may not touch the target before the
    // new data is completely written.
    EXPECT_EQ(ReadFile(target), original);
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir_)) (void)e, ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file may stay behind";
}
