// A photo saved as PNG keeps its colour profile, EXIF and XMP, checked with exiftool; the picture
// read back by our own reader is the one saved. A profile that does not describe the written
// pixels stays out of PNG, WebP and AVIF alike.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ContainerTestUtil.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/ImageIO.h"

using namespace velorin;
using namespace velorin::test;

namespace {

const fs::path kSource = fs::path(VELORIN_TEST_DATA) / "xmp-iptc-icc-exif-mm.jpg";

class PngFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = ScratchFolder("png");
        if (dir_.empty()) GTEST_SKIP() << "no scratch folder";
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

}  // namespace

TEST_F(PngFiles, SavedPngCarriesProfileExifAndXmp)
{
    TImageIO io;
    io.LoadFile(kSource.string());
    ASSERT_FALSE(io.Aborted());
    const fs::path out = dir_ / "saved.png";
    io.SaveFileAs(out.string(), kTypePng, {});
    ASSERT_FALSE(io.Aborted());
    EXPECT_EQ(Exif(out, "-ICC_Profile:ProfileDescription"), Exif(kSource, "-ICC_Profile:ProfileDescription"));
    EXPECT_FALSE(Exif(out, "-ICC_Profile:ProfileDescription").empty());
    EXPECT_EQ(Exif(out, "-IFD0:Software"), Exif(kSource, "-IFD0:Software"));
    EXPECT_FALSE(Exif(out, "-IFD0:Software").empty());
    EXPECT_EQ(Exif(out, "-XMP-dc:Title"), Exif(kSource, "-XMP-dc:Title"));
    EXPECT_EQ(Exif(out, "-validate -warning -a").find("Error"), std::string::npos);
    EXPECT_FALSE(io.IOParams().IptcNotKept);  // the fixture's IPTC is held by its XMP

    TImageIO back;
    ASSERT_TRUE(LoadPicture(out, back));
    EXPECT_EQ(Psnr(*io.Buffer(), *back.Buffer()), 99);
}

TEST_F(PngFiles, StrippedMetadataStaysOut)
{
    TImageIO io;
    io.LoadFile(kSource.string());
    ASSERT_FALSE(io.Aborted());
    io.IOParams().ClearExif();
    const fs::path out = dir_ / "no-exif.png";
    io.SaveFileAs(out.string(), kTypePng, {});
    ASSERT_FALSE(io.Aborted());
    EXPECT_TRUE(Exif(out, "-IFD0:Software").empty());
}

// An XMP packet in UTF-16 (some writers make them) goes into the PNG in UTF-8, whole: a text
// chunk holds nothing else, and would end at its first zero.
TEST_F(PngFiles, AnXmpPacketInUtf16IsWrittenInUtf8)
{
    TImageIO io;
    io.LoadFile(kSource.string());
    ASSERT_FALSE(io.Aborted());
    const std::string packet = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
                               "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description"
                               " xmlns:dc='http://purl.org/dc/elements/1.1/' dc:format='image/png'/></rdf:RDF></x:xmpmeta>";
    std::string utf16;  // big-endian without a byte order mark
    for (char c : packet) utf16 += std::string{'\0', c};
    io.IOParams().XmpPacket = utf16;
    const fs::path out = dir_ / "utf16.png";
    io.SaveFileAs(out.string(), kTypePng, {});
    ASSERT_FALSE(io.Aborted());
    EXPECT_EQ(Exif(out, "-validate -warning -a").find("Invalid XMP"), std::string::npos);
    EXPECT_EQ(Exif(out, "-XMP-dc:Format"), "image/png");
    EXPECT_FALSE(Exif(out, "-ICC_Profile:ProfileDescription").empty());
}

// A print photo's CMYK profile describes ink, not the RGB pixels these formats hold.
TEST_F(PngFiles, ACmykProfileStaysOutOfRgbFormats)
{
    const fs::path cmyk = fs::path(VELORIN_FIXTURES) / "ycck-adobe-icc18.jpg";
    if (!fs::exists(cmyk)) GTEST_SKIP() << "no real photos";
    ASSERT_EQ(Exif(cmyk, "-ICC_Profile:ColorSpaceData"), "CMYK");
    for (const auto& [type, name] : {std::pair{kTypePng, "cmyk.png"}, {kTypeWebp, "cmyk.webp"}, {kTypeAvif, "cmyk.avif"}}) {
        TImageIO io;
        io.LoadFile(cmyk.string());
        ASSERT_FALSE(io.Aborted());
        ASSERT_EQ(io.Buffer()->PixelFormat(), pf24RGB);
        const fs::path out = dir_ / name;
        io.SaveFileAs(out.string(), type, {});
        ASSERT_FALSE(io.Aborted()) << name;
        EXPECT_TRUE(Exif(out, "-ICC_Profile:ColorSpaceData").empty()) << name;
        EXPECT_EQ(Exif(out, "-validate -warning -a").find("Error"), std::string::npos) << name;
    }
}
