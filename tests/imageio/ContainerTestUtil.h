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

// The picture of a file another program decoded to PNG or PPM, loaded by our own codec for it.
inline bool LoadPicture(const fs::path& file, TImageIO& io)
{
    io.LoadFile(file.string());
    if (io.Aborted()) return false;
    io.Buffer()->RemoveAlphaChannel(false, 0);
    if (io.Buffer()->PixelFormat() != pf24RGB) io.Buffer()->SetPixelFormat(pf24RGB);
    return true;
}

}  // namespace velorin::test
