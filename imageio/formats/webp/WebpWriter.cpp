#include "imageio/formats/webp/WebpWriter.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <memory>

#include "imageio/formats/ContainerPixels.h"
#include "imageio/formats/QualityKnots.h"

namespace velorin {

namespace {

struct PictureFree {
    void operator()(WebPPicture* p) const { WebPPictureFree(p); }
};
struct WriterFree {
    void operator()(WebPMemoryWriter* w) const { WebPMemoryWriterClear(w); }
};
struct MuxFree {
    void operator()(WebPMux* m) const { WebPMuxDelete(m); }
};

bool EncodePicture(std::vector<uint8_t>& pixels, int channels, int32_t width, int32_t height, int32_t quality,
                   WebPMemoryWriter& out)
{
    WebPConfig config;
    if (!WebPConfigPreset(&config, WEBP_PRESET_PHOTO, static_cast<float>(std::clamp(quality, 0, 100)))) return false;
    config.thread_level = 0;
    // The slowest method searches modes and partitions fully, and spatial noise shaping at 25 in
    // place of the photo preset's 80 takes fewer bits from smooth areas: each gives a smaller file
    // at the same SSIM, in about twice the default's time (bench/README.md).
    config.method = 6;
    config.sns_strength = 25;
    if (!WebPValidateConfig(&config)) return false;
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return false;
    const std::unique_ptr<WebPPicture, PictureFree> owned(&picture);
    picture.width = width;
    picture.height = height;
    // An alpha channel is kept losslessly (libwebp's default), the colours under clear pixels free.
    const bool imported = channels == 4 ? WebPPictureImportBGRA(&picture, pixels.data(), width * 4)
                                        : WebPPictureImportBGR(&picture, pixels.data(), width * 3);
    if (!imported) return false;
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &out;
    return WebPEncode(&config, &picture) != 0;
}

bool SetChunk(WebPMux* mux, const char* fourcc, const uint8_t* data, size_t size)
{
    if (size == 0) return true;
    const WebPData chunk = {data, size};
    return WebPMuxSetChunk(mux, fourcc, &chunk, 1) == WEBP_MUX_OK;
}

}  // namespace

int32_t WebpQualityFor(int32_t jpegQuality)
{
    // From 30 to 95 in steps of 5: over the bench photos, the upper median of the lowest quality
    // whose SSIM reaches the JPEG's at that quality (bench/README.md). Below 30, not measured, a
    // line down to the same number at 10.
    static constexpr TQualityKnot kKnots[] = {
        {0, 0},   {10, 10}, {30, 37}, {35, 46}, {40, 58}, {45, 69}, {50, 76},
        {55, 79}, {60, 81}, {65, 84}, {70, 86}, {75, 88}, {80, 90}, {85, 91}, {90, 94}, {95, 98}, {100, 100}};
    return QualityBetweenKnots(kKnots, jpegQuality);
}

bool EncodeWebp(TImageBuffer& image, int32_t quality, const TContainerMetadata& metadata, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    std::vector<uint8_t> pixels;
    int channels = 3;
    if (!PackedPixels(image, pixels, channels) || image.Width() > WEBP_MAX_DIMENSION || image.Height() > WEBP_MAX_DIMENSION)
        return false;
    WebPMemoryWriter encoded;
    WebPMemoryWriterInit(&encoded);
    const std::unique_ptr<WebPMemoryWriter, WriterFree> owned(&encoded);
    if (!EncodePicture(pixels, channels, image.Width(), image.Height(), quality, encoded)) return false;
    if (metadata.exif.empty() && metadata.xmp.empty() && metadata.icc.empty()) {
        bytes.assign(encoded.mem, encoded.mem + encoded.size);
        return true;
    }
    const WebPData picture = {encoded.mem, encoded.size};
    const std::unique_ptr<WebPMux, MuxFree> mux(WebPMuxCreate(&picture, 0));
    if (!mux || !SetChunk(mux.get(), "ICCP", metadata.icc.data(), metadata.icc.size()) ||
        !SetChunk(mux.get(), "EXIF", metadata.exif.data(), metadata.exif.size()) ||
        !SetChunk(mux.get(), "XMP ", reinterpret_cast<const uint8_t*>(metadata.xmp.data()), metadata.xmp.size()))
        return false;
    WebPData assembled;
    WebPDataInit(&assembled);
    if (WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK) return false;
    bytes.assign(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    return true;
}

void WriteWebpStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context,
                     const TContainerMetadata& metadata)
{
    std::vector<uint8_t> bytes;
    if (!EncodeWebp(image, params.WebpQuality, metadata, bytes) || stream.Write(bytes.data(), bytes.size()) != bytes.size())
        context.Aborted() = true;
}

}  // namespace velorin
