// Pictures with an alpha channel through the writers of formats that hold one, read back by the
// format's own decoder; an opaque channel leaves the file as the picture without it makes it. And
// files with alpha made by the formats' own encoders, read with it.
#include <gtest/gtest.h>

#include <string>

#include "ContainerTestUtil.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/ImageIO.h"

using namespace velorin;
using namespace velorin::test;

namespace {

class AlphaCodecs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir_ = ScratchFolder("alpha-codecs"); }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    void SetUp() override
    {
        if (dir_.empty()) GTEST_SKIP() << "no scratch folder";
    }
    // 32 x 16 of orange, clear on the left half and opaque on the right, or opaque everywhere.
    static void Picture(TImageIO& io, bool clearLeft)
    {
        TImageBuffer& b = *io.Buffer();
        b.Allocate(32, 16, pf24RGB);
        TImageBuffer* alpha = b.AlphaChannel();
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                uint8_t* p = b.Row(y) + 3 * x;
                p[0] = 20, p[1] = 140, p[2] = 230;
                alpha->Row(y)[x] = clearLeft && x < 16 ? 0 : 255;
            }
        alpha->SetAlphaFull(false);
    }
    static fs::path dir_;
};

fs::path AlphaCodecs::dir_;

struct TAlphaCase {
    const char* name;
    int32_t typeCode;
    const char* decode;  // the format's own decoder, into a PNG; empty: our reader
};
const TAlphaCase kCases[] = {
    {"a.png", kTypePng, ""},
    {"a.webp", kTypeWebp, "dwebp -quiet %in -o %out"},
    {"a.avif", kTypeAvif, "avifdec %in %out"},
    {"a.tif", kTypeTiff, ""},
};

std::string Command(std::string pattern, const fs::path& in, const fs::path& out)
{
    pattern.replace(pattern.find("%in"), 3, Quoted(in));
    pattern.replace(pattern.find("%out"), 4, Quoted(out));
    return pattern;
}

}  // namespace

TEST_F(AlphaCodecs, ClearAndOpaquePixelsReadBack)
{
    for (const TAlphaCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TImageIO io;
        Picture(io, true);
        const fs::path file = dir_ / c.name;
        io.SaveFileAs(file.string(), c.typeCode, {90, false, 1});
        ASSERT_FALSE(io.Aborted());
        fs::path decoded = file;
        if (*c.decode) {
            decoded = dir_ / (std::string(c.name) + "-decoded.png");
            ASSERT_TRUE(RunTool(Command(c.decode, file, decoded)));
        }
        TImageIO back;
        back.LoadFile(decoded.string());
        ASSERT_FALSE(back.Aborted());
        ASSERT_TRUE(back.Buffer()->HasAlphaChannel());
        TImageBuffer& alpha = *back.Buffer()->AlphaChannel();
        EXPECT_EQ(alpha.Row(8)[2], 0);
        EXPECT_EQ(alpha.Row(8)[29], 255);
        const uint8_t* opaque = back.Buffer()->Row(8) + 29 * 3;
        EXPECT_NEAR(opaque[0], 20, 6);
        EXPECT_NEAR(opaque[1], 140, 6);
        EXPECT_NEAR(opaque[2], 230, 6);
        // exiftool warns of Deflate, which baseline TIFF lacks.
        if (c.typeCode != kTypeTiff) {
            EXPECT_EQ(Exif(file, "-validate"), "OK");
        }
    }
}

TEST_F(AlphaCodecs, AnOpaqueChannelWritesTheFileOfThePictureWithoutIt)
{
    for (int32_t typeCode : {kTypeWebp, kTypeAvif}) {
        SCOPED_TRACE(typeCode);
        TImageIO with, without;
        Picture(with, false);
        Picture(without, false);
        without.Buffer()->RemoveAlphaChannel(false, 0);
        const fs::path a = dir_ / "opaque-with", b = dir_ / "opaque-without";
        with.SaveFileAs(a.string(), typeCode, {90, false, 1});
        without.SaveFileAs(b.string(), typeCode, {90, false, 1});
        ASSERT_FALSE(with.Aborted() || without.Aborted());
        EXPECT_EQ(ReadBytes(a), ReadBytes(b));
    }
}

// Made from a PNG by heif-enc, avifenc and cwebp: clear where the PNG is, and the colours of its
// opaque part as they are; from a PNG whose alpha hides nothing, no alpha channel at all.
TEST_F(AlphaCodecs, FilesWithAlphaReadWithIt)
{
    const struct {
        const char* name;
        const char* encode;
    } encoders[] = {
        {"by-heif-enc.heic", "heif-enc -q 90 %in -o %out"},
        {"by-avifenc.avif", "avifenc -s 8 %in %out"},
        {"by-cwebp.webp", "cwebp -quiet -q 90 %in -o %out"},
    };
    for (const bool clearLeft : {true, false}) {
        TImageIO io;
        Picture(io, clearLeft);
        const fs::path png = dir_ / (clearLeft ? "clear-left.png" : "opaque.png");
        io.SaveFile(png.string());
        ASSERT_FALSE(io.Aborted());
        for (const auto& e : encoders) {
            SCOPED_TRACE(std::string(e.name) + (clearLeft ? " clear on the left" : " opaque"));
            const fs::path file = dir_ / ((clearLeft ? "clear-" : "opaque-") + std::string(e.name));
            ASSERT_TRUE(RunTool(Command(e.encode, png, file)));
            TImageIO back;
            back.LoadFile(file.string());
            ASSERT_FALSE(back.Aborted());
            TImageBuffer& b = *back.Buffer();
            ASSERT_EQ(b.Width(), 32);
            const uint8_t* opaque = b.Row(8) + 29 * 3;
            EXPECT_NEAR(opaque[0], 20, 10);
            EXPECT_NEAR(opaque[1], 140, 10);
            EXPECT_NEAR(opaque[2], 230, 10);
            ASSERT_EQ(b.HasAlphaChannel(), clearLeft);
            if (!clearLeft) continue;
            EXPECT_LE(b.AlphaChannel()->Row(8)[2], 2);
            EXPECT_GE(b.AlphaChannel()->Row(8)[29], 253);
        }
    }
}
