#pragma once
// What the HEIF, WebP and AVIF tests share: a scratch folder, the Debian tools that make and check
// their files, and the picture compared with another program's decode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imageio/ImageIO.h"
#include "support/Shell.h"

namespace velorin::test {

namespace fs = std::filesystem;

inline fs::path ScratchFolder(const std::string& name)
{
    std::string pattern = (fs::temp_directory_path() / ("velorin-" + name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Runs a tool; true when it exits with 0.
inline bool RunTool(const std::string& command)
{
    int status = -1;
    Shell(command + " >/dev/null 2>&1", &status);
    return status == 0;
}

// exiftool's printed value of one tag ("-Orientation", "-ICC_Profile:ProfileDescription"), or empty.
inline std::string Exif(const fs::path& file, const std::string& tag)
{
    std::string out = Shell("exiftool -s3 -a " + tag + " " + Quoted(file) + " 2>/dev/null");
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

inline std::vector<uint8_t> ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Peak signal to noise of two pictures of one size in dB; 0 when the sizes differ, 99 when equal.
inline double Psnr(TImageBuffer& a, TImageBuffer& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.IsEmpty()) return 0;
    double sum = 0;
    for (int32_t y = 0; y < a.Height(); ++y) {
        const uint8_t* p = a.Row(y);
        const uint8_t* q = b.Row(y);
        for (int32_t x = 0; x < a.Width() * 3; ++x) sum += (p[x] - q[x]) * (p[x] - q[x]);
    }
    const double mse = sum / (3.0 * a.Width() * a.Height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The file `name` in `dir`, made by `command` with the file's path after it, unless made already.
inline fs::path MadeFile(const fs::path& dir, const std::string& name, const std::string& command)
{
    const fs::path out = dir / name;
    if (!fs::exists(out)) {
        EXPECT_TRUE(RunTool(command + " " + Quoted(out))) << command;
    }
    return out;
}

// Broken forms of a file, each written into `dir` under its name and `extension`: each loads
// without throwing, with the abort flag set.
struct TBrokenFile {
    const char* name;
    std::vector<uint8_t> bytes;
};
inline void ExpectEachFailsCleanly(const fs::path& dir, const std::string& extension, const std::vector<TBrokenFile>& files)
{
    for (const TBrokenFile& f : files) {
        SCOPED_TRACE(f.name);
        const fs::path file = dir / (std::string(f.name) + extension);
        WriteBytes(file, f.bytes);
        TImageIO io;
        EXPECT_NO_THROW(io.LoadFile(file.string()));
        EXPECT_TRUE(io.Aborted());
    }
}

// The picture of a file another program decoded to PNG or PPM, loaded by our own codec for it.
inline bool LoadPicture(const fs::path& file, TImageIO& io)
{
    io.LoadFile(file.string());
    if (io.Aborted()) return false;
    io.Buffer()->RemoveAlphaChannel(false, 0);
    if (io.Buffer()->PixelFormat() != pf24RGB) io.Buffer()->SetPixelFormat(pf24RGB);
    return true;
}


// A lossy container writer takes the run's quality on its own scale (`ownQuality` of the
// parameters after a save, `expected` for the run's 90), and a size limit is kept by the search
// over its encode at a quality, the metadata at every quality.
inline void ExpectQualityAndSizeLimitKept(const fs::path& source, const fs::path& dir, int32_t typeCode,
                                          const std::string& extension, int32_t TIOParams::*ownQuality, int32_t expected)
{
    TImageIO io;
    io.LoadFile(source.string());
    ASSERT_FALSE(io.Aborted());
    // Named as the writer's format is: a path joined, then its extension added.
    const auto named = [&](const char* stem) { return (dir / stem).concat(extension); };
    const fs::path high = named("q90");
    io.SaveFileAs(high.string(), typeCode, {90, false, 1});
    ASSERT_FALSE(io.Aborted());
    EXPECT_EQ(io.IOParams().*ownQuality, expected);
    // Between the files at 30 and at 90: the metadata are most of such a small photo's bytes.
    const fs::path low = named("q30");
    io.SaveFileAs(low.string(), typeCode, {30, false, 1});
    ASSERT_LT(fs::file_size(low), fs::file_size(high));
    const int64_t limit = static_cast<int64_t>(fs::file_size(high) + fs::file_size(low)) / 2;
    const fs::path small = named("within");
    const TQualitySearchResult result = io.SaveFileWithin(small.string(), typeCode, {90, false, 1}, limit);
    ASSERT_FALSE(io.Aborted());
    EXPECT_GT(result.encodes, 0);
    EXPECT_TRUE(result.fits);
    EXPECT_LE(static_cast<int64_t>(fs::file_size(small)), limit);
    EXPECT_EQ(static_cast<int64_t>(fs::file_size(small)), result.size);
    EXPECT_EQ(Exif(small, "-IFD0:Make"), Exif(source, "-IFD0:Make"));
    TImageIO back;
    back.LoadFile(small.string());
    EXPECT_FALSE(back.Aborted());
}

}  // namespace velorin::test
