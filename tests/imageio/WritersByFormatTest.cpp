// Writers chosen by the output's format from the codec table, with their settings, and the quality
// search that any lossy writer plugs into.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "JpegTestUtil.h"
#include "imageio/BuiltInCodecs.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/ImageIO.h"
#include "imageio/QualitySearch.h"

using namespace velorin;
using namespace velorin::test;
namespace fs = std::filesystem;

namespace {

class WritersByFormat : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("velorin-writers-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        io_.Buffer()->Allocate(64, 48, pf24RGB);
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                uint8_t* p = io_.Buffer()->Row(y) + 3 * x;
                p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 5), p[2] = static_cast<uint8_t>(x ^ y);
            }
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
    TImageIO io_;
};

// An encoder whose file grows with the quality by a known rule: 40 bytes a quality step over 400.
void ModelEncoder(int32_t quality, std::vector<uint8_t>& bytes) { bytes.assign(400 + 40 * quality, 0); }

}  // namespace

TEST_F(WritersByFormat, TheFormatChoosesTheWriterNotTheName)
{
    io_.SaveFileAs(Path("picture.jpg"), kTypePng, {});
    ASSERT_FALSE(io_.Aborted());
    const std::vector<uint8_t> png = ReadFile(Path("picture.jpg"));
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(io_.IOParams().LastFileType, kTypePng);

    io_.SaveFileAs(Path("unknown.jpg"), 0, {});  // no format: refused, nothing written
    EXPECT_TRUE(io_.Aborted());
    EXPECT_FALSE(fs::exists(Path("unknown.jpg")));
}

TEST_F(WritersByFormat, TheJpegWriterTakesItsSettings)
{
    io_.SaveFileAs(Path("q90.jpg"), kTypeJpeg, {90, true, 2});
    ASSERT_FALSE(io_.Aborted());
    EXPECT_EQ(io_.IOParams().JpegQuality, 90);
    EXPECT_TRUE(io_.IOParams().JpegProgressive);
    EXPECT_EQ(io_.IOParams().JpegSubsampling, 2);
    io_.SaveFileAs(Path("q30.jpg"), kTypeJpeg, {30, false, 1});
    EXPECT_LT(fs::file_size(Path("q30.jpg")), fs::file_size(Path("q90.jpg")));
    EXPECT_EQ(ReadFile(Path("q30.jpg"))[1], 0xD8);
}

TEST_F(WritersByFormat, OnlyLossyWritersSearchTheirQuality)
{
    for (int32_t code : {kTypeJpeg, kTypePng, kTypeTiff, kTypeBmp, kTypePnm}) {
        const TBuiltInCodec* codec = FindCodecByType(code);
        ASSERT_NE(codec, nullptr) << code;
        EXPECT_EQ(codec->HasQuality(), code == kTypeJpeg) << code;
    }
    const TQualitySearchResult png = io_.SaveFileWithin(Path("a.png"), kTypePng, {}, 100);
    EXPECT_FALSE(io_.Aborted());
    EXPECT_EQ(png.encodes, 0);
    const TQualitySearchResult jpeg = io_.SaveFileWithin(Path("a.jpg"), kTypeJpeg, {75, false, 1}, 1500);
    EXPECT_FALSE(io_.Aborted());
    EXPECT_GT(jpeg.encodes, 0);
    EXPECT_LE(static_cast<int64_t>(fs::file_size(Path("a.jpg"))), 1500);
    EXPECT_EQ(static_cast<int64_t>(fs::file_size(Path("a.jpg"))), jpeg.size);
}

TEST(QualitySearch, FindsTheHighestQualityThatFitsForAnyEncoder)
{
    struct Case { int32_t chosen; int64_t maxBytes; int32_t quality; bool fits; } cases[] = {
        {75, 1'000'000, 75, true},  // fits at once
        {75, 2400, 50, true},       // 400 + 40 * 50
        {75, 2399, 49, true},
        {90, 799, 10, false},       // below the floor: the floor, said to be too large
        {8, 100, 8, false},         // a choice under the floor is its own floor
    };
    for (const Case& c : cases) {
        bool aborted = false;
        TProgressContext context;
        context.AbortFlag = &aborted;
        std::vector<uint8_t> bytes;
        const TQualitySearchResult r = EncodeWithinByQuality(ModelEncoder, c.chosen, c.maxBytes, bytes, context);
        EXPECT_EQ(r.quality, c.quality) << c.maxBytes;
        EXPECT_EQ(r.fits, c.fits) << c.maxBytes;
        EXPECT_EQ(r.size, static_cast<int64_t>(bytes.size())) << c.maxBytes;
        EXPECT_LE(r.encodes, kQualitySearchEncodes + 1) << c.maxBytes;
        EXPECT_FALSE(r.thumbnailDropped);
    }
}

TEST(QualitySearch, AFailedEncodeEndsTheSearch)
{
    bool aborted = false;
    TProgressContext context;
    context.AbortFlag = &aborted;
    int calls = 0;
    std::vector<uint8_t> bytes;
    const TQualitySearchResult r = EncodeWithinByQuality(
        [&](int32_t quality, std::vector<uint8_t>& out) {
            ModelEncoder(quality, out);
            if (++calls == 2) aborted = true;
        },
        75, 1000, bytes, context);
    EXPECT_TRUE(aborted);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r.quality, 0);
}
