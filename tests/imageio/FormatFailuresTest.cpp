// How the codecs other than JPEG fail: bad data sets the abort flag and raises nothing; only a file
// that cannot be opened or created raises, and then EFileError.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "JpegTestUtil.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/ImageIO.h"
#include "imageio/ImageProbe.h"
#include "imageio/io/ByteView.h"
#include "../imaging/TestImages.h"

using namespace velorin;
using namespace velorin::test;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

struct Damage {
    const char* what;
    std::function<Bytes(const Bytes&)> make;
};

Bytes Cut(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(n, b.size()))); }

Bytes With32(Bytes b, size_t at, uint32_t v, ByteOrder order)
{
    Store32(b.data() + at, v, order);
    return b;
}

}  // namespace

TEST(FormatFailures, DamagedFilesSetTheAbortFlagAndOnlyOpeningOrCreatingRaises)
{
    const fs::path dir = fs::temp_directory_path() / ("velorin-failures-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::vector<Damage> common = {
        {"empty", [](const Bytes&) { return Bytes{}; }},
        {"cut in the header", [](const Bytes& b) { return Cut(b, 5); }},
        {"cut in half", [](const Bytes& b) { return Cut(b, b.size() / 2); }},
        {"last byte missing", [](const Bytes& b) { return Cut(b, b.size() - 1); }},
        {"signature overwritten", [](Bytes b) { b[0] = b[1] = 'X'; return b; }},
    };
    struct Format {
        const char* name;
        int32_t type;
        std::vector<Damage> own;  // damage that reaches past the header checks
    } formats[] = {
        {"a.png", kTypePng,
         {{"IHDR claims 2^31-1 columns", [](const Bytes& b) { return With32(b, 16, 0x7FFFFFFF, ByteOrder::Big); }}}},
        {"a.tif", kTypeTiff,
         {{"first directory 4 GB away", [](const Bytes& b) { return With32(b, 4, 0xFFFFFFF0, ByteOrder::Little); }},
          {"BigTIFF directory 2^63 away",
           [](const Bytes&) { return Bytes{'I', 'I', 0x2B, 0, 8, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}; }}}},
        {"a.bmp", kTypeBmp,
         {{"pixels 4 GB away", [](const Bytes& b) { return With32(b, 10, 0xFFFFFFF0, ByteOrder::Little); }},
          {"compressed", [](const Bytes& b) { return With32(b, 30, 1, ByteOrder::Little); }}}},
        {"a.ppm", kTypePnm,
         {{"width past 32 bits", [](const Bytes&) { const char* t = "P6 4294967296 1 255\n"; return Bytes(t, t + std::strlen(t)); }},
          {"plain samples end early", [](const Bytes&) { const char* t = "P3 2 2 255\n1 2 3 4 5 6"; return Bytes(t, t + std::strlen(t)); }}}},
    };
    for (const Format& f : formats) {
        const std::string path = (dir / f.name).string();
        TImageIO writer;
        writer.Buffer()->Allocate(37, 21, pf24RGB);
        FillPattern(*writer.Buffer(), 3);
        writer.SaveFile(path);
        ASSERT_FALSE(writer.Aborted()) << f.name;
        const Bytes good = ReadFile(path);
        std::vector<Damage> damages = common;
        damages.insert(damages.end(), f.own.begin(), f.own.end());
        for (const Damage& d : damages) {
            WriteFile(path, d.make(good));
            TImageIO io;
            EXPECT_NO_THROW(io.LoadFile(path)) << f.name << ": " << d.what;
            EXPECT_TRUE(io.Aborted()) << f.name << ": " << d.what;
            EXPECT_EQ(io.IOParams().LastFileType, f.type) << f.name << ": " << d.what;
            EXPECT_NO_THROW(ProbeImageFile(path)) << f.name << ": " << d.what;
        }

        TImageIO io;
        EXPECT_THROW(io.LoadFile((dir / "missing" / f.name).string()), EFileError) << f.name;
        EXPECT_TRUE(io.Aborted()) << f.name;
        EXPECT_THROW(writer.SaveFile((dir / "missing" / f.name).string()), EFileError) << f.name;
        EXPECT_TRUE(writer.Aborted()) << f.name;
    }
    fs::remove_all(dir);
}

TEST(FormatFailures, ALibjpegErrorInASaveSetsTheAbortFlag)
{
    // Wider than a JPEG frame may be: libjpeg refuses it when the compression starts.
    const fs::path path = fs::temp_directory_path() / ("velorin-wide-" + std::to_string(::getpid()) + ".jpg");
    TImageIO io;
    ASSERT_TRUE(io.Buffer()->Allocate(70000, 1, pf24RGB));
    EXPECT_NO_THROW(io.SaveFile(path.string()));
    EXPECT_TRUE(io.Aborted());
    EXPECT_FALSE(fs::exists(path));
}
