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
