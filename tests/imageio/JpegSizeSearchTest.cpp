#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "JpegTestUtil.h"
#include "imageio/ImageIO.h"
#include "imageio/jpeg/JpegMarkerUpdate.h"
#include "imageio/jpeg/JpegSizeSearch.h"

using namespace velorin;
using namespace velorin::test;

namespace {

bool HaveFixtures() { return std::filesystem::exists(Fixture("SOURCES.md")); }

struct Search {
    TJpegSizeResult result;
    std::vector<uint8_t> bytes;
};

// The photo as loaded, searched at quality 75 within `maxBytes`; `io` keeps the parameters.
Search Within(TImageIO& io, const std::string& photo, int64_t maxBytes)
{
    io.LoadFile(Fixture(photo));
    EXPECT_FALSE(io.Aborted());
    io.IOParams().JpegQuality = 75;
    Search s;
    bool aborted = false;
    TProgressContext context;
    context.AbortFlag = &aborted;
    s.result = EncodeJpegWithin(s.bytes, *io.Buffer(), io.IOParams(), maxBytes, context);
    EXPECT_FALSE(aborted);
    return s;
}

bool HasExifThumbnail(const std::vector<uint8_t>& bytes)
{
    TImageIO io;
    const auto path = std::filesystem::temp_directory_path() / ("search-" + std::to_string(getpid()) + ".jpg");
    WriteFile(path.string(), bytes);
    io.LoadFile(path.string());
    std::filesystem::remove(path);
    return io.IOParams().ExifSourceIfds.hasIfd1;
}

}  // namespace

// Within every limit that can be met the file meets it, at the highest quality that does (one
// more does not fit), in a bounded number of encodes; the thumbnail goes first.
TEST(JpegSizeSearch, KeepsTheBestQualityThatFitsOnRealPhotos)
{
    if (!HaveFixtures()) GTEST_SKIP() << "no fixture photos";
    struct Case {
        const char* photo;
        bool thumbnail;
        double fraction;  // of the file at the chosen quality
    };
    const Case cases[] = {
        {"makernote-nikon1.jpg", true, 0.9},           {"makernote-nikon1.jpg", true, 0.5},
        {"makernote-nikon1.jpg", true, 0.25},          {"progressive-makernote-panasonic.jpg", true, 0.7},
        {"orientation-6.jpg", false, 0.8},             {"orientation-6.jpg", false, 0.4},
        {"orientation-6.jpg", false, 0.3},             {"rgb-adobe-notransform.jpg", false, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.photo) + " at " + std::to_string(c.fraction));
        TImageIO io;
        const Search plain = Within(io, c.photo, INT64_MAX);
        ASSERT_EQ(plain.result.encodes, 1);
        EXPECT_EQ(HasExifThumbnail(plain.bytes), c.thumbnail);
        const auto limit = static_cast<int64_t>(static_cast<double>(plain.result.size) * c.fraction);
        const Search s = Within(io, c.photo, limit);
        ASSERT_TRUE(s.result.fits);
        EXPECT_LE(static_cast<int64_t>(s.bytes.size()), limit);
        EXPECT_EQ(static_cast<int64_t>(s.bytes.size()), s.result.size);
        EXPECT_LE(s.result.encodes, kJpegSizeSearchEncodes);
        EXPECT_LT(s.result.quality, 75);
        EXPECT_EQ(s.result.thumbnailDropped, c.thumbnail);
        EXPECT_FALSE(HasExifThumbnail(s.bytes));
        EXPECT_EQ(io.IOParams().JpegQuality, s.result.quality);
        // The segments stay as the search left them: one quality more is over the limit.
        io.IOParams().JpegQuality = s.result.quality + 1;
        EXPECT_GT(static_cast<int64_t>(Encode(*io.Buffer(), io.IOParams()).size()), limit);
    }
}

TEST(JpegSizeSearch, ThumbnailGoesBeforeQualityAndAFittingFileIsThePlainSave)
{
    if (!HaveFixtures()) GTEST_SKIP() << "no fixture photos";
    const std::string photo = "progressive-makernote-panasonic.jpg";
    TImageIO io;
    const Search plain = Within(io, photo, INT64_MAX);
    const auto saved = std::filesystem::temp_directory_path() / ("plain-" + std::to_string(getpid()) + ".jpg");
    io.LoadFile(Fixture(photo));
    io.IOParams().JpegQuality = 75;
    io.SaveFile(saved.string());
    EXPECT_EQ(plain.bytes, ReadFile(saved.string()));
    std::filesystem::remove(saved);
    EXPECT_EQ(Within(io, photo, plain.result.size).bytes, plain.bytes);  // exactly at the limit

    // Just too large with the thumbnail: without it, at the chosen quality.
    const Search s = Within(io, photo, plain.result.size - 1000);
    EXPECT_TRUE(s.result.fits);
    EXPECT_TRUE(s.result.thumbnailDropped);
    EXPECT_EQ(s.result.quality, 75);
    EXPECT_EQ(s.result.encodes, 2);
    EXPECT_LT(plain.result.size - s.result.size, 20000);  // the thumbnail's 15 kB and its tags
}

// Metadata count: a profile of half a megabyte does not fit into 100 kB at any quality. The floor
// is written and said not to fit.
TEST(JpegSizeSearch, WhenEvenTheFloorIsTooLargeTheFloorIsGiven)
{
    if (!HaveFixtures()) GTEST_SKIP() << "no fixture photos";
    TImageIO io;
    const Search s = Within(io, "icc-multichunk-progressive.jpg", 100000);
    EXPECT_FALSE(s.result.fits);
    EXPECT_EQ(s.result.quality, kJpegFloorQuality);
    EXPECT_GT(s.result.size, 100000);
    EXPECT_EQ(static_cast<int64_t>(s.bytes.size()), s.result.size);
    EXPECT_LE(s.result.encodes, kJpegSizeSearchEncodes + 1);
    TImageIO back;
    const auto path = std::filesystem::temp_directory_path() / ("floor-" + std::to_string(getpid()) + ".jpg");
    WriteFile(path.string(), s.bytes);
    back.LoadFile(path.string());
    std::filesystem::remove(path);
    EXPECT_FALSE(back.Aborted());
    ASSERT_TRUE(back.IOParams().EmbeddedIccProfile);
    EXPECT_GT(back.IOParams().EmbeddedIccProfile->bytes.size(), 100000u);
}
