#pragma once
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imageio/IOParams.h"
#include "imageio/jpeg/JpegWriter.h"
#include "imageio/io/Stream.h"

namespace velorin::test {

struct Segment {
    uint8_t code;
    std::vector<uint8_t> payload;
};

// The marker segments of a JPEG byte string up to the first SOS.
inline std::vector<Segment> Segments(const std::vector<uint8_t>& f)
{
    std::vector<Segment> out;
    size_t p = 2;
    while (p + 4 <= f.size() && f[p] == 0xFF) {
        uint8_t code = f[p + 1];
        size_t len = f[p + 2] << 8 | f[p + 3];
        out.push_back({code, std::vector<uint8_t>(f.begin() + p + 4, f.begin() + p + 2 + len)});
        if (code == 0xDA) break;
        p += 2 + len;
    }
    return out;
}

// The segment as a JPEG file holds it: marker, length and payload.
inline std::vector<uint8_t> SegmentBytes(uint8_t code, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> s(4 + payload.size());
    s[0] = 0xFF;
    s[1] = code;
    s[2] = static_cast<uint8_t>((payload.size() + 2) >> 8);
    s[3] = static_cast<uint8_t>(payload.size() + 2);
    std::copy(payload.begin(), payload.end(), s.begin() + 4);
    return s;
}

// Where the frame's marker stands in a JPEG byte string, or 0.
inline size_t FrameAt(const std::vector<uint8_t>& f)
{
    for (size_t p = 2; p + 4 <= f.size() && f[p] == 0xFF;) {
        const uint8_t code = f[p + 1];
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) return p;
        if (code == 0xDA) return 0;
        p += 2 + (f[p + 2] << 8 | f[p + 3]);
    }
    return 0;
}

// The bytes from the frame to the end, the APPn and COM segments before the first scan left out.
inline std::vector<uint8_t> PictureBytes(const std::vector<uint8_t>& f)
{
    std::vector<uint8_t> out;
    size_t p = FrameAt(f);
    if (p == 0) return out;
    while (p + 4 <= f.size() && f[p] == 0xFF && f[p + 1] != 0xDA) {
        const size_t next = p + 2 + (f[p + 2] << 8 | f[p + 3]);
        const bool metadata = (f[p + 1] >= 0xE0 && f[p + 1] <= 0xEF) || f[p + 1] == 0xFE;
        if (!metadata) out.insert(out.end(), f.begin() + static_cast<std::ptrdiff_t>(p), f.begin() + static_cast<std::ptrdiff_t>(std::min(next, f.size())));
        p = next;
    }
    if (p < f.size()) out.insert(out.end(), f.begin() + static_cast<std::ptrdiff_t>(p), f.end());
    return out;
}

// Whether `copy` holds `source`'s picture from its frame to its end of image (metadata segments
// between the frame and the first scan aside), and ends there.
inline bool SamePicture(const std::vector<uint8_t>& source, const std::vector<uint8_t>& copy)
{
    const std::vector<uint8_t> in = PictureBytes(source), out = PictureBytes(copy);
    if (in.empty() || out.size() < 2 || out.size() > in.size()) return false;
    return out[out.size() - 2] == 0xFF && out.back() == 0xD9 && std::equal(out.begin(), out.end(), in.begin());
}

inline std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> Encode(TImageBuffer& image, TIOParams& params, bool* aborted = nullptr)
{
    TMemoryStream out;
    bool flag = false;
    TProgressContext ctx;
    ctx.AbortFlag = aborted ? aborted : &flag;
    WriteJpegStream(out, image, params, ctx);
    return out.Bytes();
}

// Takes the first `limit` bytes, then refuses every write.
class TRefusingStream : public TMemoryStream {
public:
    explicit TRefusingStream(size_t limit) : limit_(limit) {}
    size_t Write(const void* data, size_t count) override
    {
        size_t room = Size() >= static_cast<int64_t>(limit_) ? 0 : limit_ - static_cast<size_t>(Size());
        return TMemoryStream::Write(data, std::min(count, room));
    }

private:
    size_t limit_;
};

inline std::string Fixture(const std::string& name) { return std::string(VELORIN_FIXTURES) + "/" + name; }
inline std::string TestData(const std::string& name) { return std::string(VELORIN_TEST_DATA) + "/" + name; }

}  // namespace velorin::test
