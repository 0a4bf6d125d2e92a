#include "imageio/formats/webp/WebpReader.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "imageio/io/ByteView.h"
#include "imaging/AlphaColour.h"

namespace velorin {

namespace {

struct DemuxFree {
    void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};
struct AnimFree {
    void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

bool ReadWhole(TStream& stream, std::vector<uint8_t>& bytes)
{
    const int64_t size = stream.Size() - stream.Position();
    if (size <= 0 || size > kMaxContainerFileBytes) return false;
    bytes.resize(static_cast<size_t>(size));
    return stream.Read(bytes.data(), bytes.size()) == bytes.size();
}

std::vector<uint8_t> Chunk(WebPDemuxer* demux, const char* fourcc)
{
    WebPChunkIterator it;
    if (!WebPDemuxGetChunk(demux, fourcc, 1, &it)) return {};
    std::vector<uint8_t> bytes(it.chunk.bytes, it.chunk.bytes + it.chunk.size);
    WebPDemuxReleaseChunkIterator(&it);
    return bytes;
}

// The EXIF chunk holds the TIFF structure; some writers put JPEG's "Exif\0\0" before it.
std::vector<uint8_t> TiffOfExifChunk(std::vector<uint8_t> chunk)
{
    const ByteView view(chunk.data(), chunk.size());
    if (view.Equals(0, "Exif\0\0", 6)) chunk.erase(chunk.begin(), chunk.begin() + 6);
    const ByteView tiff(chunk.data(), chunk.size());
    if (!tiff.Equals(0, "II*\0", 4) && !tiff.Equals(0, "MM\0*", 4)) return {};
    return chunk;
}

// The whole file demuxed; the demuxer points into `bytes`.
std::unique_ptr<WebPDemuxer, DemuxFree> Demux(const std::vector<uint8_t>& bytes, TWebpInfo& info)
{
    const WebPData data = {bytes.data(), bytes.size()};
    std::unique_ptr<WebPDemuxer, DemuxFree> demux(WebPDemux(&data));
    if (!demux) return demux;
    info.Width = static_cast<int32_t>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH));
    info.Height = static_cast<int32_t>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT));
    const uint32_t flags = WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS);
    info.Frames = static_cast<int32_t>(WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT));
    WebPIterator frame;
    if (WebPDemuxGetFrame(demux.get(), 1, &frame)) {
        info.Alpha = (flags & ALPHA_FLAG) || frame.has_alpha;
        WebPDemuxReleaseIterator(&frame);
    }
    info.DecodeBytes = static_cast<int64_t>(info.Width) * info.Height * (info.Alpha ? 4 + 4 : 4 + 3);
    if (flags & EXIF_FLAG) info.Metadata.exif = TiffOfExifChunk(Chunk(demux.get(), "EXIF"));
    if (flags & XMP_FLAG) {
        const std::vector<uint8_t> xmp = Chunk(demux.get(), "XMP ");
        info.Metadata.xmp.assign(xmp.begin(), xmp.end());
    }
    if (flags & ICCP_FLAG) info.Metadata.icc = Chunk(demux.get(), "ICCP");
    return demux;
}

bool WithinLimits(const TWebpInfo& info, int64_t fileBytes, const TDecodeLimits& limits)
{
    if (info.Width <= 0 || info.Height <= 0 || info.Frames <= 0) return false;
    const int64_t pixels = static_cast<int64_t>(info.Width) * info.Height;
    if (pixels > limits.MaxPixels || pixels / kPixelsPerFileByte > fileBytes) return false;
    return limits.MaxMemory <= 0 || info.DecodeBytes + fileBytes <= limits.MaxMemory;
}

// Blue, green, red and alpha rows into the buffer and its alpha channel; an opaque one is dropped.
void CopyBgra(const uint8_t* pixels, int32_t width, int32_t height, TImageBuffer& image)
{
    TImageBuffer& alpha = *image.AlphaChannel();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* from = pixels + static_cast<size_t>(width) * 4 * y;
        uint8_t* to = image.Row(y);
        uint8_t* a = alpha.Row(y);
        for (int32_t x = 0; x < width; ++x, from += 4, to += 3) {
            std::copy_n(from, 3, to);
            a[x] = from[3];
        }
    }
    alpha.SetAlphaFull(false);
    if (AllOpaque(image)) image.RemoveAlphaChannel(false, 0);
}

// The first frame of an animation as the canvas shows it.
bool DecodeFirstFrame(const std::vector<uint8_t>& bytes, const TWebpInfo& info, TImageBuffer& image)
{
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return false;
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    const WebPData data = {bytes.data(), bytes.size()};
    const std::unique_ptr<WebPAnimDecoder, AnimFree> decoder(WebPAnimDecoderNew(&data, &options));
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!decoder || !WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || !canvas) return false;
    CopyBgra(canvas, info.Width, info.Height, image);
    return true;
}

bool DecodeStill(const std::vector<uint8_t>& bytes, const TWebpInfo& info, TImageBuffer& image)
{
    const size_t channels = info.Alpha ? 4 : 3;
    const size_t stride = static_cast<size_t>(info.Width) * channels;
    std::vector<uint8_t> pixels(stride * static_cast<size_t>(info.Height));
    const uint8_t* done =
        info.Alpha ? WebPDecodeBGRAInto(bytes.data(), bytes.size(), pixels.data(), pixels.size(), static_cast<int>(stride))
                   : WebPDecodeBGRInto(bytes.data(), bytes.size(), pixels.data(), pixels.size(), static_cast<int>(stride));
    if (!done) return false;
    if (info.Alpha) {
        CopyBgra(pixels.data(), info.Width, info.Height, image);
        return true;
    }
    for (int32_t y = 0; y < info.Height; ++y)
        std::copy_n(pixels.data() + stride * static_cast<size_t>(y), stride, image.Row(y));
    return true;
}

}  // namespace

bool ReadWebpInfo(TStream& stream, TWebpInfo& info)
{
    std::vector<uint8_t> bytes;
    if (!ReadWhole(stream, bytes)) return false;
    return Demux(bytes, info) && info.Width > 0 && info.Height > 0;
}

void ReadWebpStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context,
                    const TDecodeLimits& limits, TWebpInfo& info)
{
    bool& aborted = context.Aborted();
    std::vector<uint8_t> bytes;
    if (!ReadWhole(stream, bytes) || !Demux(bytes, info) ||
        !WithinLimits(info, static_cast<int64_t>(bytes.size()), limits) ||
        !image.Allocate(info.Width, info.Height, pf24RGB)) {
        aborted = true;
        return;
    }
    const bool decoded = info.Frames > 1 ? DecodeFirstFrame(bytes, info, image) : DecodeStill(bytes, info, image);
    if (!decoded) {
        image.FreeImage();
        aborted = true;
        return;
    }
    if (context.Callback) context.Callback(100);
    params.SetPageCount(1);
    params.BitsPerSample = 8;
    params.SamplesPerPixel = 3;
    params.ImageWidth = info.Width;
    params.ImageHeight = info.Height;
    params.SourceWidth = info.Width;
    params.SourceHeight = info.Height;
    params.HdrToneMapped = false;
    params.PicturesLeftOut = info.Frames - 1;
}

}  // namespace velorin
