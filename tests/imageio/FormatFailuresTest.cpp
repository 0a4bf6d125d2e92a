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

// One way to spoil a file: `what` is the label printed when a check fails, and `make` turns the
// bytes of a good file into the damaged ones. A few makers ignore their input and return a
// hand-written file instead.
struct Damage {
    const char* what;
    std::function<Bytes(const Bytes&)> make;
};

// Clamping to the size keeps the end iterator inside the vector, so asking for more than there is
// returns the whole file.
Bytes Cut(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(n, b.size()))); }

// Takes the bytes by value, so the caller's good copy stays intact for the next damage. The four
// bytes from `at` must already exist, since nothing is resized here.
Bytes With32(Bytes b, size_t at, uint32_t v, ByteOrder order)
{
    Store32(b.data() + at, v, order);
    return b;
}

}  // namespace

TEST(FormatFailures, DamagedFilesSetTheAbortFlagAndOnlyOpeningOrCreatingRaises)
{
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("velorin-failures-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // These apply to every format and are made from the intact file, which must have at least two
    // bytes for the signature to be overwritten.
    const std::vector<Damage> common = {
        {"empty", [](const Bytes&) { return Bytes{}; }},
        {"cut in the header", [](const Bytes& b) { return Cut(b, 5); }},
        {"cut in half", [](const Bytes& b) { return Cut(b, b.size() / 2); }},
        {"last byte missing", [](const Bytes& b) { return Cut(b, b.size() - 1); }},
        {"signature overwritten", [](Bytes b) { b[0] = b[1] = 'X'; return b; }},
    };
    // The offsets in `own` are fixed header positions: 16 is the PNG width, 4 the TIFF directory
    // offset, 10 and 30 the BMP pixel offset and compression. The values sit at the edges of
    // integer arithmetic: 0xFFFFFFF0 plus 16 wraps to 0 in 32 bits, as does the PNM width
    // 4294967296, which is 2^32. The plain PNM needs 2 x 2 x 3 = 12 samples and has 6.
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
        // A width of 37 gives 111 bytes a row, which BMP has to pad to 112.
        writer.Buffer()->Allocate(37, 21, pf24RGB);
        FillPattern(*writer.Buffer(), 3);
        writer.SaveFile(path);
        ASSERT_FALSE(writer.Aborted()) << f.name;
        const Bytes good = ReadFile(path);
        std::vector<Damage> damages = common;
        damages.insert(damages.end(), f.own.begin(), f.own.end());
        for (const Damage& d : damages) {
            WriteFile(path, d.make(good));
            // A new object for each damage, so an abort flag left by the previous load cannot
            // satisfy the check.
            TImageIO io;
            EXPECT_NO_THROW(io.LoadFile(path)) << f.name << ": " << d.what;
            EXPECT_TRUE(io.Aborted()) << f.name << ": " << d.what;
            // The type is expected even for the empty file, whose contents can't identify it, so
            // it has to come from the file name.
            EXPECT_EQ(io.IOParams().LastFileType, f.type) << f.name << ": " << d.what;
            EXPECT_NO_THROW(ProbeImageFile(path)) << f.name << ": " << d.what;
        }

        TImageIO io;
        // The parent directory does not exist, so the same path can be neither opened for the load
        // nor created for the save.
        EXPECT_THROW(io.LoadFile((dir / "missing" / f.name).string()), EFileError) << f.name;
        EXPECT_TRUE(io.Aborted()) << f.name;
        // This writer's earlier save succeeded, so the flag checked next was set by this failure.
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
    // Asserted, because without the picture the save could abort for a reason other than its
    // width.
    ASSERT_TRUE(io.Buffer()->Allocate(70000, 1, pf24RGB));
    EXPECT_NO_THROW(io.SaveFile(path.string()));
    EXPECT_TRUE(io.Aborted());
    EXPECT_FALSE(fs::exists(path));
}

namespace {

// CRC-32 of the PNG chunks, bit by bit.
uint32_t Crc32(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A PNG file of the same chunks with the IHDR stating another size.
Bytes PngDeclaring(Bytes png, uint32_t width, uint32_t height)
{
    Store32(png.data() + 16, width, ByteOrder::Big);
    Store32(png.data() + 20, height, ByteOrder::Big);
    // The checksum covers the chunk type and its 13 data bytes, 17 in all from offset 12. It is
    // recomputed so that the file isn't rejected for a bad checksum before its size is considered.
    Store32(png.data() + 29, Crc32(png.data() + 12, 17), ByteOrder::Big);
    return png;
}

// An uncompressed RGB TIFF stating `side` x `side` whose one strip holds 100 bytes.
Bytes TiffDeclaring(uint32_t side, uint16_t compression)
{
    // TIFF wants directory entries in ascending tag order.
    const uint16_t tags[] = {256, 257, 258, 259, 262, 273, 277, 278, 279};
    Bytes t = {'I', 'I', 42, 0, 8, 0, 0, 0, 9, 0};
    // The strip starts at 122: 8 bytes of header, 2 of entry count, 108 of entries and 4 after
    // them.
    const uint32_t data = 8 + 2 + 9 * 12 + 4;
    for (uint16_t tag : tags) {
        // Rows per strip (278) equals the height, which makes it a single strip; the final 100 is
        // its byte count (279).
        const uint32_t value = tag == 256 || tag == 257 || tag == 278 ? side : tag == 258 ? 8 : tag == 259 ? compression
                               : tag == 262 ? 2 : tag == 273 ? data : tag == 277 ? 3 : 100;
        Bytes e(12, 0);
        Store16(e.data(), tag, ByteOrder::Little);
        // Type 4 is a 32-bit value and the count is 1, so each value fits in the entry itself.
        Store16(e.data() + 2, 4, ByteOrder::Little);
        Store32(e.data() + 4, 1, ByteOrder::Little);
        Store32(e.data() + 8, value, ByteOrder::Little);
        t.insert(t.end(), e.begin(), e.end());
    }
    t.resize(t.size() + 4 + 100, 0x80);
    return t;
}

}  // namespace

TEST(FormatFailures, APictureItsBytesCannotHoldIsRefusedBeforeItIsAllocated)
{
    // Each format's best compression bounds how much picture its bytes can give: a file of a few
    // hundred bytes stating 6000 x 6000 is refused before the picture is allocated, while its
    // header still tells the run's memory budget what it asks for. Pictures of one colour, stored
    // as tightly as the formats allow, still load.
    const fs::path dir = fs::temp_directory_path() / ("velorin-declared-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Bytes smallPng;
    {
        TImageIO writer;
        writer.Buffer()->Allocate(37, 21, pf24RGB);
        FillPattern(*writer.Buffer(), 3);
        writer.SaveFile((dir / "small.png").string());
        smallPng = ReadFile((dir / "small.png").string());
    }
    Bytes bmp = Text("BM");
    // The headers take 14 + 40 = 54 bytes, leaving 64 for pixels where 6000 x 6000 at 24 bits
    // needs 108,000,000. Fields not set below stay zero, including the compression, which means
    // uncompressed.
    bmp.resize(54 + 64, 0);
    Store32(bmp.data() + 10, 54, ByteOrder::Little);
    Store32(bmp.data() + 14, 40, ByteOrder::Little);
    Store32(bmp.data() + 18, 6000, ByteOrder::Little);
    Store32(bmp.data() + 22, 6000, ByteOrder::Little);
    Store16(bmp.data() + 26, 1, ByteOrder::Little);
    Store16(bmp.data() + 28, 24, ByteOrder::Little);
    Bytes ppm = Text("P6\n6000 6000\n255\n"), pgm = Text("P2 6000 6000 255\n0 0 0 0");
    ppm.resize(ppm.size() + 64, 0);
    const struct {
        const char* name;
        Bytes bytes;
    } bombs[] = {
        {"bomb.png", PngDeclaring(smallPng, 6000, 6000)},
        {"bomb.tif", TiffDeclaring(6000, 1)},
        {"bomb-deflate.tif", TiffDeclaring(6000, 8)},
        {"bomb.bmp", bmp},
        {"bomb.ppm", ppm},
        {"bomb.pgm", pgm},
    };
    for (const auto& b : bombs) {
        const std::string path = (dir / b.name).string();
        WriteFile(path, b.bytes);
        TImageIO io;
        io.LoadFile(path);
        EXPECT_TRUE(io.Aborted()) << b.name;
        // An empty buffer shows that the refusal left no picture behind.
        EXPECT_TRUE(io.Buffer()->IsEmpty()) << b.name;
        const TImageProbe probe = ProbeImageFile(path);
        EXPECT_EQ(probe.Width, 6000) << b.name;
        EXPECT_EQ(probe.Height, 6000) << b.name;
    }
    // The counterpart to the refusals: 18,000,000 bytes of a single colour can deflate to roughly
    // a thousandth of that, so a size limit set too strictly would reject these valid files.
    for (const char* name : {"plain.png", "plain.tif", "plain.bmp", "plain.ppm"}) {
        const std::string path = (dir / name).string();
        TImageIO writer;
        writer.Buffer()->Allocate(3000, 2000, pf24RGB);
        writer.Buffer()->Fill(0);
        writer.SaveFile(path);
        ASSERT_FALSE(writer.Aborted()) << name;
        TImageIO io;
        io.LoadFile(path);
        EXPECT_FALSE(io.Aborted()) << name << ", " << fs::file_size(path) << " bytes";
        EXPECT_EQ(io.Buffer()->Width(), 3000) << name;
    }
    fs::remove_all(dir);
}
