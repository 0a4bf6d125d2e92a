// HEIC, HEIF and AVIF read through libheif: the phones' real files and files made here from JPEG
// fixtures with heif-enc and avifenc, checked against heif-convert's decode and exiftool.
#include <gtest/gtest.h>

#include <lcms2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ContainerTestUtil.h"
#include "imageio/ImageIO.h"
#include "imageio/ImageProbe.h"
#include "imageio/formats/heif/HeifBoxes.h"
#include "imageio/formats/heif/HeifPixels.h"
#include "imageio/formats/heif/NclxProfile.h"

using namespace velorin;
using namespace velorin::test;

namespace {

const fs::path kPhones = fs::path(VELORIN_FIXTURES).parent_path() / "heic";
const fs::path kSource = fs::path(VELORIN_TEST_DATA) / "xmp-iptc-icc-exif-mm.jpg";

class HeifFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir_ = ScratchFolder("heif"); }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    void SetUp() override
    {
        if (dir_.empty()) GTEST_SKIP() << "no scratch folder";
    }
    static fs::path Phone(const std::string& name) { return kPhones / name; }
    static bool HavePhones() { return fs::exists(kPhones / "SOURCES.md"); }

    // The JPEG fixture with the given EXIF orientation.
    static fs::path Oriented(int orientation)
    {
        const fs::path out = dir_ / ("o" + std::to_string(orientation) + ".jpg");
        if (!fs::exists(out))
            RunTool("exiftool -q -n -Orientation=" + std::to_string(orientation) + " -o " + Quoted(out) + " " + Quoted(kSource));
        return out;
    }
    static fs::path Made(const std::string& name, const std::string& command) { return MadeFile(dir_, name, command); }
    // heif-convert's decode of a file, loaded.
    static bool Reference(const fs::path& file, TImageIO& io)
    {
        const fs::path png = dir_ / (file.stem().string() + "-ref.png");
        return RunTool("heif-convert " + Quoted(file) + " " + Quoted(png)) && LoadPicture(png, io);
    }

    static fs::path dir_;
};

fs::path HeifFiles::dir_;

TEST_F(HeifFiles, PhonePhotosComeUprightWithTheirMetadata)
{
    if (!HavePhones()) GTEST_SKIP() << "no phone photos";
    struct Case {
        const char* file;
        int width, height;
        bool exif;
        const char* make;
    } cases[] = {
        {"iphone8-IMG_1034.heic", 4032, 3024, true, "Apple"},
        // Stored 4032 x 3024 with Orientation 6 and its own rotation box: turned once.
        {"samsung-sm-g975f-rotated.heic", 3024, 4032, true, "samsung"},
        {"cheers-1440x960.heic", 1440, 960, false, ""},
        {"canon-eos-70d-exif.avif", 5472, 3648, true, "Canon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TImageIO io;
        io.LoadFile(Phone(c.file).string());
        ASSERT_FALSE(io.Aborted());
        EXPECT_EQ(io.Buffer()->Width(), c.width);
        EXPECT_EQ(io.Buffer()->Height(), c.height);
        EXPECT_EQ(io.IOParams().HasExifData, c.exif);
        if (c.exif) {
            EXPECT_EQ(io.IOParams().ExifOrientation, 1);
            EXPECT_EQ(io.IOParams().ExifMake, c.make);
        }
        const TImageProbe probe = ProbeImageFile(Phone(c.file).string());
        EXPECT_EQ(probe.Width, c.width);
        EXPECT_EQ(probe.Height, c.height);
        EXPECT_EQ(probe.Orientation, c.exif ? 1 : 0);
        EXPECT_GT(probe.DecodeBytes, int64_t{c.width} * c.height * 3);
    }
}

TEST_F(HeifFiles, PicturesMatchHeifConvert)
{
    if (!HavePhones()) GTEST_SKIP() << "no phone photos";
    for (const char* file : {"cheers-1440x960.heic", "samsung-sm-g975f-rotated.heic"}) {
        SCOPED_TRACE(file);
        TImageIO ours, theirs;
        ours.LoadFile(Phone(file).string());
        ASSERT_TRUE(Reference(Phone(file), theirs));
        EXPECT_GT(Psnr(*ours.Buffer(), *theirs.Buffer()), 40.0);
    }
}

// Every EXIF tag of the phone's file comes to the JPEG unchanged, maker note included, but the
// orientation and the turned picture's sides; the profile stays the phone's.
TEST_F(HeifFiles, SavedAsJpegKeepsTheExifAndProfileAndSaysUpright)
{
    if (!HavePhones()) GTEST_SKIP() << "no phone photos";
    struct Case {
        const char* file;
        const char* profile;
        const char* size;
    } cases[] = {
        {"iphone8-IMG_1034.heic", "Display P3", "4032x3024"},
        {"samsung-sm-g975f-rotated.heic", "", "3024x4032"},
        {"canon-eos-70d-exif.avif", "", "5472x3648"},
    };
    // Samsung's IFD0 gives the stored picture's ImageWidth and ImageHeight (4032 x 3024), which
    // the written picture has not and a JPEG's EXIF may not hold: they are left out.
    const std::string tags = " -IFD0:all -ExifIFD:all -GPS:all -Apple:all -x Orientation -x ExifImageWidth"
                             " -x ExifImageHeight -x IFD0:ImageWidth -x IFD0:ImageHeight ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TImageIO io;
        io.LoadFile(Phone(c.file).string());
        ASSERT_FALSE(io.Aborted());
        const fs::path out = dir_ / (fs::path(c.file).stem().string() + ".jpg");
        io.SaveFile(out.string());
        ASSERT_FALSE(io.Aborted());
        EXPECT_EQ(Exif(out, "-n -Orientation"), "1");
        EXPECT_EQ(Exif(out, "-ImageSize"), c.size);
        EXPECT_EQ(Exif(out, "-ExifImageWidth") + "x" + Exif(out, "-ExifImageHeight"), c.size);
        EXPECT_EQ(Exif(out, "-ICC_Profile:ProfileDescription"), c.profile);
        const std::string source = Exif(Phone(c.file), "-G1 -s" + tags);
        EXPECT_GT(source.size(), 400u);
        EXPECT_EQ(Exif(out, "-G1 -s" + tags), source);
        EXPECT_EQ(Exif(out, "-IFD0:ImageWidth -IFD0:ImageHeight"), "");
        EXPECT_EQ(Exif(out, "-validate -warning -a").find("not allowed"), std::string::npos);
    }
    TImageIO iphone;
    iphone.LoadFile(Phone("iphone8-IMG_1034.heic").string());
    EXPECT_FALSE(iphone.IOParams().ExifMakerNote.Empty());
}

// heif-enc keeps a JPEG's EXIF orientation and adds no rotation box: such a file is turned by its
// EXIF as a JPEG is, and only when asked to.
TEST_F(HeifFiles, WithoutARotationBoxTheExifOrientationStands)
{
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const std::string n = std::to_string(orientation);
        const fs::path heic = Made("o" + n + ".heic",
                                   "heif-enc -q 90 " + Quoted(Oriented(orientation)) + " -o");
        TImageIO kept;
        kept.LoadFile(heic.string());
        ASSERT_FALSE(kept.Aborted());
        EXPECT_EQ(kept.IOParams().ExifOrientation, orientation);
        EXPECT_EQ(ProbeImageFile(heic.string()).Orientation, orientation);
        TImageIO turned;
        turned.IOParams().SetAutoOrient(true);
        turned.LoadFile(heic.string());
        ASSERT_FALSE(turned.Aborted());
        EXPECT_EQ(turned.IOParams().ExifOrientation, 1);
        const bool swaps = orientation >= 5;
        EXPECT_EQ(turned.Buffer()->Width(), swaps ? kept.Buffer()->Height() : kept.Buffer()->Width());
        EXPECT_FALSE(kept.IOParams().JpegMarkers.Count() == 0);
        EXPECT_FALSE(kept.IOParams().XmpPacket.empty());
        ASSERT_TRUE(kept.IOParams().EmbeddedIccProfile);
    }
}

// avifenc writes the rotation box itself: the picture comes turned once, orientation 1.
TEST_F(HeifFiles, ARotationBoxTurnsOnceAndTheOrientationBecomesOne)
{
    // avifenc takes the JPEG's EXIF (Orientation 6) and is told the matching turn (irot 3 = 270°
    // anticlockwise, which is 90° clockwise). Without the fixture's profile, which heif-convert's
    // PNG writer refuses.
    const fs::path jpeg = Made("o6-plain.jpg", "exiftool -q -ICC_Profile= " + Quoted(Oriented(6)) + " -o");
    const fs::path file = Made("irot6.avif", "avifenc -s 10 -j 1 --irot 3 " + Quoted(jpeg));
    const std::vector<uint8_t> bytes = ReadBytes(file);
    EXPECT_TRUE(ScanHeifBoxes(ByteView(bytes.data(), bytes.size())).primaryTransformed);
    TImageIO plain, io;
    plain.LoadFile(Oriented(1).string());
    io.LoadFile(file.string());
    ASSERT_FALSE(io.Aborted());
    EXPECT_EQ(io.Buffer()->Width(), plain.Buffer()->Height());
    EXPECT_EQ(io.Buffer()->Height(), plain.Buffer()->Width());
    EXPECT_EQ(io.IOParams().ExifOrientation, 1);
    EXPECT_EQ(ProbeImageFile(file.string()).Orientation, 1);
    TImageIO reference;
    ASSERT_TRUE(Reference(file, reference));
    EXPECT_GT(Psnr(*io.Buffer(), *reference.Buffer()), 40.0);
}

TEST_F(HeifFiles, DeepAndHdrPictures)
{
    const fs::path ten = Made("ten.avif", "avifenc -s 10 -j 1 -d 10 " + Quoted(kSource));
    const fs::path pq = Made("pq.avif", "avifenc -s 10 -j 1 -d 10 --cicp 9/16/9 " + Quoted(kSource));
    TImageIO io;
    io.LoadFile(ten.string());
    ASSERT_FALSE(io.Aborted());
    EXPECT_FALSE(io.IOParams().HdrToneMapped);
    TImageIO reference;
    ASSERT_TRUE(RunTool("avifdec -d 8 " + Quoted(ten) + " " + Quoted(dir_ / "ten.png")));
    ASSERT_TRUE(LoadPicture(dir_ / "ten.png", reference));
    EXPECT_GT(Psnr(*io.Buffer(), *reference.Buffer()), 40.0);

    // A 10-bit HEIC, as cameras write .HIF: heif-enc takes 16-bit samples (avifdec's) to 10 bits.
    const fs::path plain = Made("plain.jpg", "exiftool -q -ICC_Profile= " + Quoted(kSource) + " -o");
    const fs::path deep = Made("deep.avif", "avifenc -s 10 -j 1 " + Quoted(plain));
    const fs::path sixteen = Made("sixteen.png", "avifdec -d 16 " + Quoted(deep));
    const fs::path hif = Made("ten.hif", "heif-enc -b 10 -q 90 " + Quoted(sixteen) + " -o");
    EXPECT_EQ(Exif(hif, "-BitDepthLuma"), "10");
    TImageIO camera, converted;
    camera.LoadFile(hif.string());
    ASSERT_FALSE(camera.Aborted());
    ASSERT_TRUE(Reference(hif, converted));
    EXPECT_GT(Psnr(*camera.Buffer(), *converted.Buffer()), 45.0);

    TImageIO hdr;
    hdr.LoadFile(pq.string());
    ASSERT_FALSE(hdr.Aborted());
    EXPECT_TRUE(hdr.IOParams().HdrToneMapped);
    ASSERT_TRUE(hdr.IOParams().EmbeddedIccProfile);
}

// libheif mirrors only 8-bit pictures; a deeper one with a mirror box is turned by the reader
// itself, and must come out as the same file at 8 bits does (through libheif's own turn).
TEST_F(HeifFiles, DeepPicturesTakeTheirMirrorTurnAndCropAsEightBitOnesDo)
{
    const struct {
        const char* name;
        const char* boxes;
    } cases[] = {
        {"mirror-lr", "--imir 1"},
        {"mirror-tb", "--imir 0"},
        {"mirror-turn", "--imir 1 --irot 1"},
        {"turn-mirror-crop", "--imir 0 --irot 3 --crop 30,20,201,157"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tool = std::string("avifenc -s 10 -j 1 -y 444 --min 2 --max 2 --ignore-exif ") + c.boxes;
        const fs::path eight = Made(std::string(c.name) + "-8.avif", tool + " -d 8 " + Quoted(kSource));
        const fs::path ten = Made(std::string(c.name) + "-10.avif", tool + " -d 10 " + Quoted(kSource));
        TImageIO shallow, deep;
        shallow.LoadFile(eight.string());
        deep.LoadFile(ten.string());
        ASSERT_FALSE(shallow.Aborted());
        ASSERT_FALSE(deep.Aborted());
        ASSERT_EQ(deep.Buffer()->Width(), shallow.Buffer()->Width());
        ASSERT_EQ(deep.Buffer()->Height(), shallow.Buffer()->Height());
        EXPECT_GT(Psnr(*deep.Buffer(), *shallow.Buffer()), 40.0);
    }
}

// A file's turn, mirror and crop move its alpha with its colours: made from a picture whose alpha
// is its green, losslessly, every pixel of the read picture still has them alike.
TEST_F(HeifFiles, AlphaTakesTheTurnOfTheColours)
{
    TImageIO io;
    TImageBuffer& b = *io.Buffer();
    ASSERT_TRUE(b.Allocate(48, 32, pf24RGB));
    TImageBuffer* alpha = b.AlphaChannel();
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 48; ++x) {
            uint8_t* p = b.Row(y) + 3 * x;
            const auto green = static_cast<uint8_t>(40 + x * 3 + y * 2);
            p[0] = static_cast<uint8_t>(x * 5), p[1] = green, p[2] = static_cast<uint8_t>(y * 7);
            alpha->Row(y)[x] = green;
        }
    alpha->SetAlphaFull(false);
    const fs::path png = dir_ / "alpha-is-green.png";
    io.SaveFile(png.string());
    ASSERT_FALSE(io.Aborted());
    for (const char* boxes : {"--irot 1", "--imir 1", "--irot 3 --imir 0", "--crop 6,4,30,20 --irot 1"})
        for (const char* depth : {"8", "10"}) {
            SCOPED_TRACE(std::string(boxes) + " at " + depth + " bits");
            const fs::path file = dir_ / ("alpha-turned-" + std::to_string(std::hash<std::string>{}(boxes)) + "-" + depth + ".avif");
            ASSERT_TRUE(RunTool(std::string("avifenc -s 10 -j 1 -l -d ") + depth + " " + boxes + " " + Quoted(png) + " " + Quoted(file)));
            TImageIO back;
            back.LoadFile(file.string());
            ASSERT_FALSE(back.Aborted());
            TImageBuffer& r = *back.Buffer();
            ASSERT_TRUE(r.HasAlphaChannel());
            EXPECT_EQ(back.IOParams().PicturesLeftOut, 0);
            int worst = 0;
            for (int32_t y = 0; y < r.Height(); ++y)
                for (int32_t x = 0; x < r.Width(); ++x)
                    worst = std::max(worst, std::abs(r.Row(y)[3 * x + 1] - r.AlphaChannel()->Row(y)[x]));
            EXPECT_LE(worst, 2);
        }
}

// The preview asks for a file's own thumbnail, as it asks a JPEG for its EXIF one; the parameters
// keep the picture's size.
TEST_F(HeifFiles, ThePreviewGetsTheFilesThumbnail)
{
    if (!HavePhones()) GTEST_SKIP() << "no phone photos";
    TImageIO io;
    io.IOParams().SetLoadThumbnail(true);
    io.LoadFile(Phone("samsung-sm-g975f-rotated.heic").string());
    ASSERT_FALSE(io.Aborted());
    EXPECT_EQ(io.Buffer()->Width(), 384);  // turned as the picture is
    EXPECT_EQ(io.Buffer()->Height(), 512);
    EXPECT_EQ(io.IOParams().ImageWidth, 3024);
    EXPECT_EQ(io.IOParams().ImageHeight, 4032);
    EXPECT_EQ(io.IOParams().ExifOrientation, 1);
    // heif-enc makes no thumbnail unless asked: the picture itself.
    TImageIO none;
    none.IOParams().SetLoadThumbnail(true);
    none.LoadFile(Made("o1.heic", "heif-enc -q 90 " + Quoted(Oriented(1)) + " -o").string());
    ASSERT_FALSE(none.Aborted());
    EXPECT_EQ(none.Buffer()->Width(), none.IOParams().ImageWidth);
}

TEST_F(HeifFiles, FurtherPicturesAreCountedAsLeftOut)
{
    const fs::path two = Made("two.heic", "heif-enc -q 50 " + Quoted(Oriented(1)) + " " + Quoted(Oriented(3)) + " -o");
    TImageIO io;
    io.LoadFile(two.string());
    ASSERT_FALSE(io.Aborted());
    EXPECT_EQ(io.IOParams().PicturesLeftOut, 1);
    TImageIO one;
    one.LoadFile(Made("o1.heic", "heif-enc -q 90 " + Quoted(Oriented(1)) + " -o").string());
    EXPECT_EQ(one.IOParams().PicturesLeftOut, 0);
}

TEST_F(HeifFiles, HostileFilesFailCleanly)
{
    if (!HavePhones()) GTEST_SKIP() << "no phone photos";
    const std::vector<uint8_t> good = ReadBytes(Phone("cheers-1440x960.heic"));
    std::vector<uint8_t> corrupt = good;
    // The item boxes after the file type box: locations, properties, references.
    for (size_t i = 64; i < 400; ++i) corrupt[i] ^= 0x5A;
    std::vector<uint8_t> huge = good;
    // The image spatial extents: "ispe", version and flags, then width and height.
    const std::string ispe = "ispe";
    auto at = std::search(huge.begin(), huge.end(), ispe.begin(), ispe.end());
    ASSERT_NE(at, huge.end());
    for (int i = 0; i < 8; ++i) at[8 + i] = i % 4 == 0 ? 0 : 0xF0;
    std::vector<uint8_t> box = good;
    box[3] = 0xFF;  // the ftyp box larger than the file
    ExpectEachFailsCleanly(dir_, ".heic", {
        {"empty", {}},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"corrupt", corrupt},
        {"huge", huge},
        {"box", box},
    });
}

TEST(HeifPixels, DeepSamplesRoundToTheNearest)
{
    const struct {
        uint32_t value;
        int bits;
        uint8_t expected;
    } cases[] = {{0, 10, 0}, {1023, 10, 255}, {512, 10, 128}, {2, 10, 0}, {3, 10, 1}, {4095, 12, 255},
                 {2048, 12, 128}, {8, 12, 0}, {9, 12, 1}, {200, 8, 200}};
    for (const auto& c : cases) EXPECT_EQ(To8Bits(c.value, c.bits), c.expected) << c.value << "/" << c.bits;
}

// The colours as they are, the alpha into its own row: 8-bit as stored, 10-bit rounded.
TEST(HeifPixels, AlphaGoesToItsOwnRow)
{
    const uint8_t rgba[8] = {0, 100, 200, 0, 10, 20, 30, 128};
    uint8_t bgr[6], alpha[2];
    ConvertRow(rgba, 8, 2, SampleTable(8, THdrTransfer::None), bgr, alpha);
    EXPECT_EQ(bgr[0], 200);
    EXPECT_EQ(bgr[2], 0);
    EXPECT_EQ(bgr[3], 30);
    EXPECT_EQ(alpha[0], 0);
    EXPECT_EQ(alpha[1], 128);
    // 10-bit little-endian: colours 0, 512, 1023, alpha 512 -> 128.
    const uint8_t deep[8] = {0, 0, 0, 2, 0xFF, 3, 0, 2};
    ConvertRow(deep, 10, 1, SampleTable(10, THdrTransfer::None), bgr, alpha);
    EXPECT_EQ(bgr[0], 255);
    EXPECT_EQ(bgr[1], 128);
    EXPECT_EQ(bgr[2], 0);
    EXPECT_EQ(alpha[0], 128);
}

TEST(HeifPixels, HdrLightLandsInAnOrdinaryRange)
{
    const std::vector<uint8_t> pq = SampleTable(10, THdrTransfer::Pq);
    const std::vector<uint8_t> hlg = SampleTable(10, THdrTransfer::Hlg);
    EXPECT_EQ(pq[0], 0);
    EXPECT_EQ(pq[1023], 255);
    EXPECT_TRUE(std::is_sorted(pq.begin(), pq.end()));
    EXPECT_TRUE(std::is_sorted(hlg.begin(), hlg.end()));
    // PQ code 0.58 is 203 cd/m², diffuse white: at 0.85 linear, 237 in sRGB; 100 cd/m² at 0.49, 184.
    EXPECT_NEAR(pq[594], 237, 2);
    EXPECT_NEAR(pq[520], 184, 2);
    // HLG's 0.75 is diffuse white on a 1,000 cd/m² display.
    EXPECT_NEAR(hlg[767], 237, 4);
}

TEST(NclxProfile, ProfilesFromColourDescriptions)
{
    EXPECT_TRUE(IccFromNclx(1, 13).empty());
    EXPECT_TRUE(IccFromNclx(2, 2).empty());
    EXPECT_TRUE(IccFromNclx(200, 13).empty());
    const struct {
        uint16_t primaries, transfer;
        const char* name;
    } cases[] = {{12, 13, "Display P3"}, {9, 16, "BT.2020"}, {1, 1, "BT.709"}, {9, 14, "BT.2020"}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> icc = IccFromNclx(c.primaries, c.transfer);
        cmsHPROFILE profile = cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size()));
        ASSERT_NE(profile, nullptr) << c.name;
        char text[64] = {};
        cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof(text));
        EXPECT_STREQ(text, c.name);
        EXPECT_EQ(cmsGetColorSpace(profile), cmsSigRgbData);
        cmsCloseProfile(profile);
    }
}

}  // namespace
