// WebP read and written through libwebp: the phone's file, files made here with cwebp and webpmux
// from the JPEG fixtures, and our own output checked with dwebp, webpmux and exiftool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContainerTestUtil.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/ImageIO.h"
#include "imageio/ImageProbe.h"
#include "imageio/formats/webp/WebpWriter.h"

using namespace velorin;
using namespace velorin::test;

namespace {

const fs::path kPhone = fs::path(VELORIN_FIXTURES).parent_path() / "heic" / "htc-desire-exif-icc-gps.webp";
const fs::path kSource = fs::path(VELORIN_TEST_DATA) / "xmp-iptc-icc-exif-mm.jpg";

class WebpFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir_ = ScratchFolder("webp"); }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    void SetUp() override
    {
        if (dir_.empty()) GTEST_SKIP() << "no scratch folder";
    }
    static fs::path Made(const std::string& name, const std::string& command) { return MadeFile(dir_, name, command); }
    // dwebp's decode of a file, loaded from its PPM.
    static bool Reference(const fs::path& file, TImageIO& io)
    {
        const fs::path ppm = dir_ / (file.stem().string() + "-ref.ppm");
        return RunTool("dwebp -ppm " + Quoted(file) + " -o " + Quoted(ppm)) && LoadPicture(ppm, io);
    }
    static fs::path dir_;
};

fs::path WebpFiles::dir_;

TEST_F(WebpFiles, PhoneFileGivesItsPictureExifGpsAndProfile)
{
    if (!fs::exists(kPhone)) GTEST_SKIP() << "no phone photos";
    TImageIO io;
    io.LoadFile(kPhone.string());
    ASSERT_FALSE(io.Aborted());
    EXPECT_TRUE(io.IOParams().HasExifData);
    EXPECT_EQ(io.IOParams().ExifMake, "HTC");
    ASSERT_TRUE(io.IOParams().EmbeddedIccProfile);
    TImageIO reference;
    ASSERT_TRUE(Reference(kPhone, reference));
    EXPECT_GT(Psnr(*io.Buffer(), *reference.Buffer()), 45.0);
    const TImageProbe probe = ProbeImageFile(kPhone.string());
    EXPECT_EQ(probe.Width, io.Buffer()->Width());
    EXPECT_EQ(probe.Height, io.Buffer()->Height());
    EXPECT_EQ(probe.Orientation, 1);

    const fs::path jpeg = dir_ / "htc.jpg";
    io.SaveFile(jpeg.string());
    ASSERT_FALSE(io.Aborted());
    const std::string tags = " -G1 -s -IFD0:all -ExifIFD:all -GPS:all -ICC_Profile:ProfileDescription ";
    EXPECT_EQ(Exif(jpeg, tags), Exif(kPhone, tags));
}

// cwebp keeps the JPEG's EXIF, XMP and profile; WebP has no turn of its own, so the EXIF
// orientation stands and turns the picture only when asked.
TEST_F(WebpFiles, MadeFilesKeepTheirOrientationAndMetadata)
{
    for (int orientation : {1, 3, 6, 8}) {
        SCOPED_TRACE(orientation);
        const std::string n = std::to_string(orientation);
        const fs::path jpeg = Made("o" + n + ".jpg", "exiftool -q -n -Orientation=" + n + " " + Quoted(kSource) + " -o");
        const fs::path webp = Made("o" + n + ".webp", "cwebp -quiet -metadata all " + Quoted(jpeg) + " -o");
        TImageIO kept;
        kept.LoadFile(webp.string());
        ASSERT_FALSE(kept.Aborted());
        EXPECT_EQ(kept.IOParams().ExifOrientation, orientation);
        EXPECT_FALSE(kept.IOParams().XmpPacket.empty());
        EXPECT_TRUE(kept.IOParams().EmbeddedIccProfile);
        EXPECT_EQ(ProbeImageFile(webp.string()).Orientation, orientation);
        TImageIO turned;
        turned.IOParams().SetAutoOrient(true);
        turned.LoadFile(webp.string());
        EXPECT_EQ(turned.IOParams().ExifOrientation, 1);
        EXPECT_EQ(turned.Buffer()->Width(), orientation >= 5 ? kept.Buffer()->Height() : kept.Buffer()->Width());
    }
}

TEST_F(WebpFiles, SavedWebpCarriesExifXmpAndProfileInItsChunks)
{
    TImageIO io;
    io.IOParams().SetAutoOrient(true);
    io.LoadFile(Made("o6.jpg", "exiftool -q -n -Orientation=6 " + Quoted(kSource) + " -o").string());
    ASSERT_FALSE(io.Aborted());
    const fs::path out = dir_ / "saved.webp";
    io.SaveFile(out.string());
    ASSERT_FALSE(io.Aborted());
    const std::string info = Shell("webpmux -info " + Quoted(out));
    EXPECT_NE(info.find("ICC profile"), std::string::npos) << info;
    EXPECT_NE(info.find("EXIF metadata"), std::string::npos) << info;
    EXPECT_NE(info.find("XMP metadata"), std::string::npos) << info;
    EXPECT_EQ(Exif(out, "-n -IFD0:Orientation"), "1");
    EXPECT_EQ(Exif(out, "-IFD0:Make"), Exif(kSource, "-IFD0:Make"));
    EXPECT_EQ(Exif(out, "-XMP-dc:Title"), Exif(kSource, "-XMP-dc:Title"));
    EXPECT_EQ(Exif(out, "-ICC_Profile:ProfileDescription"), Exif(kSource, "-ICC_Profile:ProfileDescription"));
    EXPECT_EQ(Exif(out, "-validate -warning -a").find("Error"), std::string::npos);
    TImageIO reference;
    ASSERT_TRUE(Reference(out, reference));
    EXPECT_GT(Psnr(*io.Buffer(), *reference.Buffer()), 30.0);
    // The fixture's IPTC is held by its XMP as Dublin Core.
    EXPECT_FALSE(io.IOParams().IptcNotKept);
}

// The fixture's XMP without its Dublin Core: the IPTC records come into the packet in its place.
TEST_F(WebpFiles, IptcGoesIntoTheXmpPacket)
{
    const fs::path jpeg = Made("no-dc.jpg", "exiftool -q -XMP-dc:all= " + Quoted(kSource) + " -o");
    ASSERT_TRUE(Exif(jpeg, "-XMP-dc:Title").empty());
    TImageIO io;
    io.LoadFile(jpeg.string());
    const fs::path out = dir_ / "no-dc.webp";
    io.SaveFile(out.string());
    ASSERT_FALSE(io.Aborted());
    EXPECT_FALSE(io.IOParams().IptcNotKept);
    EXPECT_EQ(Exif(out, "-XMP-dc:Title"), Exif(kSource, "-IPTC:ObjectName"));
    EXPECT_EQ(Exif(out, "-XMP-dc:Subject"), Exif(kSource, "-IPTC:Keywords"));
    EXPECT_EQ(Exif(out, "-XMP-dc:Description"), Exif(kSource, "-IPTC:Caption-Abstract"));
    EXPECT_EQ(Exif(out, "-XMP-photoshop:ColorMode"), "RGB");  // the packet's own properties stay
}

// WebP holds XMP: IPTC without a packet gets one of its own, as the IPTC core.
TEST_F(WebpFiles, IptcWithoutXmpGetsAPacketOfItsOwn)
{
    const fs::path jpeg = Made("iptc-only.jpg", "exiftool -q -XMP:all= " + Quoted(kSource) + " -o");
    TImageIO io;
    io.LoadFile(jpeg.string());
    ASSERT_GT(io.IOParams().IptcRecords.Count(), 0);
    ASSERT_TRUE(io.IOParams().XmpPacket.empty());
    const fs::path out = dir_ / "iptc-only.webp";
    io.SaveFile(out.string());
    ASSERT_FALSE(io.Aborted());
    EXPECT_FALSE(io.IOParams().IptcNotKept);
    EXPECT_EQ(Exif(out, "-XMP-dc:Title"), Exif(kSource, "-IPTC:ObjectName"));
    EXPECT_EQ(Exif(out, "-XMP-dc:Subject"), Exif(kSource, "-IPTC:Keywords"));
    EXPECT_EQ(Exif(out, "-validate -warning -a").find("Warning"), std::string::npos) << Exif(out, "-validate -warning -a");
}

// A JPEG's extended XMP has no segments of its own in a WebP: it comes into the one packet.
TEST_F(WebpFiles, ExtendedXmpJoinsThePacket)
{
    const fs::path jpeg = fs::path(VELORIN_FIXTURES) / "xmp-extended.jpg";
    if (!fs::exists(jpeg)) GTEST_SKIP() << "fixtures missing";
    ASSERT_EQ(Exif(jpeg, "-XMP-pdf:Title"), "PDF Title");
    TImageIO io;
    io.LoadFile(jpeg.string());
    const fs::path out = dir_ / "extended.webp";
    io.SaveFile(out.string());
    ASSERT_FALSE(io.Aborted());
    EXPECT_EQ(Exif(out, "-G1 -s -XMP-pdf:all"), Exif(jpeg, "-G1 -s -XMP-pdf:all"));
    EXPECT_EQ(Exif(out, "-XMP-xmpNote:HasExtendedXMP"), "");
    EXPECT_EQ(Exif(out, "-validate -warning -a").find("Warning"), std::string::npos);
}

TEST_F(WebpFiles, AnAnimationGivesItsFirstFrameAndCountsTheOthers)
{
    const fs::path first = Made("first.webp", "cwebp -quiet -resize 64 40 " + Quoted(kSource) + " -o");
    const fs::path second = Made("second.webp", "cwebp -quiet -q 10 -resize 64 40 " + Quoted(kSource) + " -o");
    const fs::path anim = Made("anim.webp", "img2webp -loop 0 " + Quoted(first) + " " + Quoted(second) + " -o");
    TImageIO io, still;
    io.LoadFile(anim.string());
    ASSERT_FALSE(io.Aborted());
    EXPECT_EQ(io.IOParams().PicturesLeftOut, 1);
    still.LoadFile(first.string());
    EXPECT_EQ(still.IOParams().PicturesLeftOut, 0);
    EXPECT_GT(Psnr(*io.Buffer(), *still.Buffer()), 40.0);
}

// A black picture, clear on its left half and opaque on its right, comes out black with that alpha.
TEST_F(WebpFiles, AlphaIsThePicturesAlphaChannel)
{
    TImageIO io;
    io.Buffer()->Allocate(16, 8, pf24RGB);
    io.Buffer()->Fill(0);
    TImageBuffer* alpha = io.Buffer()->AlphaChannel();
    ASSERT_NE(alpha, nullptr);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x) alpha->Row(y)[x] = x < 8 ? 0 : 255;
    io.Buffer()->AlphaChannel()->SetAlphaFull(false);
    const fs::path png = dir_ / "alpha.png";
    io.SaveFile(png.string());
    ASSERT_FALSE(io.Aborted());
    const fs::path webp = Made("alpha.webp", "cwebp -quiet -lossless -exact " + Quoted(png) + " -o");
    TImageIO back;
    back.LoadFile(webp.string());
    ASSERT_FALSE(back.Aborted());
    EXPECT_EQ(back.Buffer()->Row(4)[0], 0);
    EXPECT_EQ(back.Buffer()->Row(4)[15 * 3], 0);
    ASSERT_TRUE(back.Buffer()->HasAlphaChannel());
    EXPECT_EQ(back.Buffer()->AlphaChannel()->Row(4)[0], 0);
    EXPECT_EQ(back.Buffer()->AlphaChannel()->Row(4)[15], 255);
}

TEST_F(WebpFiles, EncodingInMemoryShrinksWithTheQuality)
{
    TImageIO io;
    io.LoadFile(kSource.string());
    std::vector<uint8_t> low, high;
    ASSERT_TRUE(EncodeWebp(*io.Buffer(), 20, {}, low));
    ASSERT_TRUE(EncodeWebp(*io.Buffer(), 90, {}, high));
    EXPECT_LT(low.size(), high.size());
    WriteBytes(dir_ / "low.webp", low);
    TImageIO back;
    back.LoadFile((dir_ / "low.webp").string());
    EXPECT_FALSE(back.Aborted());
    EXPECT_EQ(back.Buffer()->Width(), io.Buffer()->Width());
    TImageBuffer empty;
    EXPECT_FALSE(EncodeWebp(empty, 80, {}, low));
}

TEST(WebpQuality, MapsTheJpegScaleAtTheJpegsLook)
{
    const struct {
        int32_t jpeg, webp;
    } cases[] = {{10, 10}, {20, 24}, {30, 37}, {35, 46}, {45, 69}, {47, 72},   {50, 76}, {75, 88},
                 {77, 89}, {80, 90}, {90, 94}, {95, 98}, {97, 99}, {100, 100}, {0, 0},   {-5, 0},
                 {120, 100}};
    for (const auto& c : cases) EXPECT_EQ(WebpQualityFor(c.jpeg), c.webp) << c.jpeg;
    // A higher --quality never gives a lower one.
    for (int32_t q = 1; q <= 100; ++q) EXPECT_GE(WebpQualityFor(q), WebpQualityFor(q - 1)) << q;
}

TEST_F(WebpFiles, HostileFilesFailCleanly)
{
    const fs::path good = Made("plain.webp", "cwebp -quiet " + Quoted(kSource) + " -o");
    const std::vector<uint8_t> bytes = ReadBytes(good);
    ASSERT_GT(bytes.size(), 100u);
    std::vector<uint8_t> corrupt = bytes;
    for (size_t i = 30; i < corrupt.size(); ++i) corrupt[i] ^= 0xA5;
    std::vector<uint8_t> huge = bytes;
    // VP8 frame header: the sides' 14 bits after the start code at 23..25 (RIFF 12, chunk header 8, tag 3).
    huge[26] = 0xFF;
    huge[27] = 0x3F;
    huge[28] = 0xFF;
    huge[29] = 0x3F;
    std::vector<uint8_t> riff = bytes;
    riff[4] = riff[5] = riff[6] = 0xFF;  // the RIFF size beyond the file
    ExpectEachFailsCleanly(dir_, ".webp", {
        {"empty", {}},
        {"truncated", std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2))},
        {"corrupt", corrupt},
        {"huge", huge},
        {"riff", riff},
    });
}

// The run's quality reaches the writer on its own scale, and a size limit is kept by the search
// over its encode at a quality.
TEST_F(WebpFiles, TakesTheRunsQualityAndKeepsWithinASize)
{
    ExpectQualityAndSizeLimitKept(kSource, dir_, kTypeWebp, ".webp", &TIOParams::WebpQuality, WebpQualityFor(90));
}

// As in a JPEG, the EXIF thumbnail goes before any quality does, and only for that save.
TEST_F(WebpFiles, ASizeLimitLeavesTheThumbnailOutBeforeLoweringTheQuality)
{
    TImageIO io;
    io.LoadFile(kSource.string());
    ASSERT_FALSE(io.Aborted());
    ASSERT_FALSE(Exif(kSource, "-ThumbnailLength").empty());
    const fs::path whole = dir_ / "with-thumbnail.webp";
    io.SaveFileAs(whole.string(), kTypeWebp, {90, false, 1});
    ASSERT_FALSE(io.Aborted());
    ASSERT_FALSE(Exif(whole, "-ThumbnailLength").empty());
    const fs::path small = dir_ / "without-thumbnail.webp";
    const int64_t limit = static_cast<int64_t>(fs::file_size(whole)) - 1;
    const TQualitySearchResult result = io.SaveFileWithin(small.string(), kTypeWebp, {90, false, 1}, limit);
    ASSERT_FALSE(io.Aborted());
    EXPECT_TRUE(result.fits);
    EXPECT_TRUE(result.thumbnailDropped);
    EXPECT_EQ(result.quality, 90);
    EXPECT_LE(static_cast<int64_t>(fs::file_size(small)), limit);
    EXPECT_TRUE(Exif(small, "-ThumbnailLength").empty());
    EXPECT_EQ(Exif(small, "-IFD0:Software"), Exif(kSource, "-IFD0:Software"));

    const fs::path again = dir_ / "again.webp";
    io.SaveFileAs(again.string(), kTypeWebp, {90, false, 1});
    EXPECT_EQ(ReadBytes(again), ReadBytes(whole));
}

}  // namespace
