// The size of an image file from its first bytes, for every format a load can decode.
#include <gtest/gtest.h>

#include <filesystem>

#include "JpegTestUtil.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/ImageIO.h"
#include "imageio/ImageProbe.h"
#include "../imaging/TestImages.h"

using namespace velorin;
using namespace velorin::test;

namespace fs = std::filesystem;

TEST(ImageProbe, SizeOfEveryReadableFormatWithoutDecodingIt)
{
    const fs::path dir = fs::temp_directory_path() / ("velorin-probe-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* name;
        int32_t type;
        bool progressive;
    } cases[] = {{"a.jpg", kTypeJpeg, false}, {"b.jpeg", kTypeJpeg, true}, {"c.png", kTypePng, false},
                 {"d.bmp", kTypeBmp, false},  {"e.ppm", kTypePnm, false},   {"f.tif", kTypeTiff, false}};
    for (const Case& c : cases) {
        TImageIO io;
        io.Buffer()->Allocate(37, 23, pf24RGB);
        FillPattern(*io.Buffer(), 4);
        io.IOParams().JpegProgressive = c.progressive;
        const std::string path = (dir / c.name).string();
        io.SaveFile(path);
        ASSERT_FALSE(io.Aborted()) << c.name;
        const TImageProbe probe = ProbeImageFile(path);
        EXPECT_EQ(probe.TypeCode, c.type) << c.name;
        EXPECT_EQ(probe.Width, 37) << c.name;
        EXPECT_EQ(probe.Height, 23) << c.name;
        EXPECT_EQ(probe.Jpeg.CoefficientBytes() > 0, c.progressive) << c.name;

        // Cut inside its header it tells nothing, and raises nothing.
        const std::vector<uint8_t> bytes = ReadFile(path);
        WriteFile(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5));
        EXPECT_EQ(ProbeImageFile(path).Width, 0) << c.name;
    }
    EXPECT_EQ(ProbeImageFile((dir / "missing.jpg").string()).Width, 0);
    EXPECT_EQ(ProbeImageFile((dir / "notes.txt").string()).TypeCode, 0);
    fs::remove_all(dir);
}

// A file's format by its first bytes, also under a name that says another: every format written
// here, the phones' HEIC and AVIF brands, and nothing for text, an empty file or none at all.
TEST(ImageProbe, FormatOfTheContentWhateverTheName)
{
    const fs::path dir = fs::temp_directory_path() / ("velorin-content-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const struct {
        const char* written;
        int32_t type;
    } cases[] = {{"a.jpg", kTypeJpeg}, {"b.png", kTypePng}, {"c.bmp", kTypeBmp}, {"d.ppm", kTypePnm},
                 {"e.tif", kTypeTiff}, {"f.webp", kTypeWebp}, {"g.avif", kTypeAvif}};
    for (const auto& c : cases) {
        TImageIO io;
        io.Buffer()->Allocate(37, 23, pf24RGB);
        FillPattern(*io.Buffer(), 4);
        const fs::path path = dir / c.written;
        io.SaveFile(path.string());
        ASSERT_FALSE(io.Aborted()) << c.written;
        const fs::path misnamed = dir / (std::string(c.written) + ".heic");
        fs::rename(path, misnamed);
        EXPECT_EQ(TypeCodeOfContent(misnamed.string()), c.type) << c.written;
    }
    const auto brand = [&](const char* box) {
        const fs::path path = dir / "brand.jpg";
        const std::string bytes(box, 16);
        WriteFile(path.string(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return TypeCodeOfContent(path.string());
    };
    EXPECT_EQ(brand("\0\0\0\x18" "ftypheic\0\0\0\0"), kTypeHeif);
    EXPECT_EQ(brand("\0\0\0\x18" "ftypmif1\0\0\0\0"), kTypeHeif);
    EXPECT_EQ(brand("\0\0\0\x18" "ftypavif\0\0\0\0"), kTypeAvif);
    EXPECT_EQ(brand("\0\0\0\x18" "ftypisom\0\0\0\0"), 0);  // a video
    EXPECT_EQ(brand("RIFF\0\0\0\0WAVEfmt "), 0);
    EXPECT_EQ(brand("Dear diary, tod"), 0);
    WriteFile((dir / "empty.webp").string(), {});
    EXPECT_EQ(TypeCodeOfContent((dir / "empty.webp").string()), 0);
    EXPECT_EQ(TypeCodeOfContent((dir / "missing.jpg").string()), 0);

    // Whole files are not cut short; every byte less of a WebP or AVIF is, a JPEG is not asked.
    for (const char* name : {"f.webp", "g.avif"}) {
        const fs::path whole = dir / (std::string(name) + ".heic");
        EXPECT_FALSE(ContainerCutShort(whole.string())) << name;
        const std::vector<uint8_t> bytes = ReadFile(whole.string());
        for (const size_t keep : {bytes.size() - 1, bytes.size() / 2, size_t{20}}) {
            const fs::path cut = dir / "cut";
            WriteFile(cut.string(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep)));
            EXPECT_TRUE(ContainerCutShort(cut.string())) << name << " " << keep;
        }
    }
    EXPECT_FALSE(ContainerCutShort((dir / "a.jpg.heic").string()));
    EXPECT_FALSE(ContainerCutShort((dir / "missing.jpg").string()));
    fs::remove_all(dir);
}
