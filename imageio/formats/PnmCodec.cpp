#include "imageio/formats/PnmCodec.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "imageio/io/ByteView.h"
#include "imageio/ImageToWrite.h"

namespace velorin {

namespace {

class HeaderReader {
public:
    explicit HeaderReader(TStream& s) : s_(s) {}
    bool Byte(int& c)
    {
        uint8_t b;
        if (s_.Read(&b, 1) != 1) return false;
        c = b;
        return true;
    }
    // Next unsigned number, skipping white space and comments; consumes one delimiter after it.
    bool Number(uint32_t& value)
    {
        int c;
        do {
            if (!Byte(c)) return false;
            if (c == '#')
                while (c != '\n' && c != '\r')
                    if (!Byte(c)) return false;
        } while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v');
        if (c < '0' || c > '9') return false;
        uint64_t v = 0;
        while (c >= '0' && c <= '9') {
            v = v * 10 + static_cast<uint64_t>(c - '0');
            if (v > 0xFFFFFFFFu) return false;
            if (!Byte(c)) break;
        }
        value = static_cast<uint32_t>(v);
        return true;
    }

private:
    TStream& s_;
};

constexpr uint32_t kMaxSide = 65535;

}  // namespace

bool ReadPnmHeader(TStream& stream, TPnmHeader& header)
{
    HeaderReader in(stream);
    int p, kind;
    if (!in.Byte(p) || p != 'P' || !in.Byte(kind) || kind < '1' || kind > '6') return false;
    header.Type = kind - '0';
    const bool bitmap = header.Type == 1 || header.Type == 4;
    header.MaxValue = 1;
    return in.Number(header.Width) && in.Number(header.Height) && (bitmap || in.Number(header.MaxValue));
}

void ReadPnmStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context)
{
    bool& aborted = context.Aborted();
    TPnmHeader header;
    if (!ReadPnmHeader(stream, header)) {
        aborted = true;
        return;
    }
    const uint32_t w = header.Width, h = header.Height, maxval = header.MaxValue;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || maxval == 0 || maxval > 65535) {
        aborted = true;
        return;
    }
    const int type = header.Type;
    const bool ascii = type <= 3;
    const bool bitmap = type == 1 || type == 4;
    const bool gray = type == 2 || type == 5;
    const TPixelFormat format = bitmap ? pf1g : (gray ? pf8g : pf24RGB);
    const int channels = gray || bitmap ? 1 : 3;
    const int sampleBytes = maxval > 255 ? 2 : 1;
    const size_t rawRow = bitmap ? (w + 7) / 8 : static_cast<size_t>(w) * channels * sampleBytes;
    // What the rest of the file must hold: the raw rows, or a digit and a separator per sample.
    const uint64_t needed = ascii ? 2 * uint64_t{w} * h * channels - 1 : uint64_t{rawRow} * h;
    if (static_cast<uint64_t>(stream.Size() - stream.Position()) < needed ||
        !image.Allocate(static_cast<int32_t>(w), static_cast<int32_t>(h), format)) {
        aborted = true;
        return;
    }
    params.ImageWidth = params.SourceWidth = static_cast<int32_t>(w);
    params.ImageHeight = params.SourceHeight = static_cast<int32_t>(h);
    params.SamplesPerPixel = gray || bitmap ? 1 : 3;
    params.BitsPerSample = bitmap ? 1 : (maxval > 255 ? 16 : 8);
    params.SetPageCount(1);

    std::vector<uint8_t> raw(rawRow);
    std::vector<uint32_t> samples(static_cast<size_t>(w) * channels);
    context.PercentPerRow = 100.0 / h;
    context.RowsDone = 0;
    int last = -1;
    HeaderReader in(stream);  // plain files' samples are numbers as the header's are
    for (uint32_t y = 0; y < h; ++y) {
        if (ascii) {
            for (auto& s : samples)
                if (!in.Number(s)) {
                    aborted = true;
                    return;
                }
        } else {
            if (stream.Read(raw.data(), raw.size()) != raw.size()) {
                aborted = true;
                return;
            }
            if (!bitmap)
                for (size_t i = 0; i < samples.size(); ++i)
                    samples[i] = sampleBytes == 2 ? Load16(raw.data() + 2 * i, ByteOrder::Big) : raw[i];
        }
        uint8_t* row = image.Row(static_cast<int32_t>(y));
        if (bitmap) {
            // The file's 1 is black; the buffer's set bit is white.
            if (ascii) {
                std::memset(row, 0, static_cast<size_t>(image.RowLength()));
                for (uint32_t x = 0; x < w; ++x)
                    if (samples[x] == 0) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
            } else {
                for (size_t i = 0; i < rawRow; ++i) row[i] = static_cast<uint8_t>(~raw[i]);
            }
        } else {
            auto scale = [&](uint32_t v) { return static_cast<uint8_t>(v >= maxval ? 255 : (v * 255 + maxval / 2) / maxval); };
            for (uint32_t x = 0; x < w; ++x) {
                if (gray) {
                    row[x] = scale(samples[x]);
                } else {
                    row[3 * x] = scale(samples[3 * x + 2]);
                    row[3 * x + 1] = scale(samples[3 * x + 1]);
                    row[3 * x + 2] = scale(samples[3 * x]);
                }
            }
        }
        context.RowsDone++;
        int pc = static_cast<int>(context.RowsDone * context.PercentPerRow);
        if (context.Callback && pc != last) context.Callback(last = pc);
    }
}

void WritePnmStream(TStream& stream, TImageBuffer& image, TIOParams&, TProgressContext& context)
{
    bool& aborted = context.Aborted();
    std::unique_ptr<TImageBuffer> converted;
    TImageBuffer* src = ImageToWrite(image, converted, {pf1g, pf8g, pf24RGB}, aborted);
    if (!src) return;
    const int32_t w = src->Width(), h = src->Height();
    const TPixelFormat f = src->PixelFormat();
    std::string header = std::string(f == pf1g ? "P4" : (f == pf8g ? "P5" : "P6")) + "\n" + std::to_string(w) +
                         " " + std::to_string(h) + "\n" + (f == pf1g ? "" : "255\n");
    if (stream.Write(header.data(), header.size()) != header.size()) {
        aborted = true;
        return;
    }
    const size_t rowBytes = f == pf1g ? (w + 7) / 8 : static_cast<size_t>(w) * (f == pf8g ? 1 : 3);
    std::vector<uint8_t> out(rowBytes);
    context.PercentPerRow = 100.0 / h;
    context.RowsDone = 0;
    int last = -1;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = src->Row(y);
        if (f == pf1g) for (size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(~row[i]);
        else if (f == pf8g) std::memcpy(out.data(), row, rowBytes);
        else
            for (int32_t x = 0; x < w; ++x) {
                out[3 * x] = row[3 * x + 2];
                out[3 * x + 1] = row[3 * x + 1];
                out[3 * x + 2] = row[3 * x];
            }
        if (stream.Write(out.data(), rowBytes) != rowBytes) {
            aborted = true;
            return;
        }
        context.RowsDone++;
        int pc = static_cast<int>(context.RowsDone * context.PercentPerRow);
        if (context.Callback && pc != last) context.Callback(last = pc);
    }
}

}  // namespace velorin
