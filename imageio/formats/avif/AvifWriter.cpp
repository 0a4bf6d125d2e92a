#include "imageio/formats/avif/AvifWriter.h"

#include <avif/avif.h>

#include <algorithm>
#include <memory>

#include "imageio/formats/ContainerPixels.h"
#include "imageio/formats/QualityKnots.h"

namespace velorin {

namespace {

struct ImageFree {
    void operator()(avifImage* i) const { avifImageDestroy(i); }
};
struct EncoderFree {
    void operator()(avifEncoder* e) const { avifEncoderDestroy(e); }
};

// The picture as YUV (and alpha): sRGB coding points unless a profile says otherwise.
std::unique_ptr<avifImage, ImageFree> YuvImage(TImageBuffer& image, const TContainerMetadata& metadata)
{
    std::vector<uint8_t> pixels;
    int channels = 3;
    if (!PackedPixels(image, pixels, channels)) return nullptr;
    std::unique_ptr<avifImage, ImageFree> yuv(avifImageCreate(static_cast<uint32_t>(image.Width()),
                                                              static_cast<uint32_t>(image.Height()), 8,
                                                              AVIF_PIXEL_FORMAT_YUV420));
    if (!yuv) return nullptr;
    yuv->yuvRange = AVIF_RANGE_FULL;
    yuv->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_BT601;
    if (metadata.icc.empty()) {
        yuv->colorPrimaries = AVIF_COLOR_PRIMARIES_BT709;
        yuv->transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_SRGB;
    } else {
        yuv->colorPrimaries = AVIF_COLOR_PRIMARIES_UNSPECIFIED;
        yuv->transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_UNSPECIFIED;
        avifImageSetProfileICC(yuv.get(), metadata.icc.data(), metadata.icc.size());
    }
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, yuv.get());
    // With alpha the conversion makes the alpha plane too, full range and not premultiplied.
    rgb.format = channels == 4 ? AVIF_RGB_FORMAT_BGRA : AVIF_RGB_FORMAT_BGR;
    rgb.depth = 8;
    rgb.pixels = pixels.data();
    rgb.rowBytes = static_cast<uint32_t>(image.Width() * channels);
    if (avifImageRGBToYUV(yuv.get(), &rgb) != AVIF_RESULT_OK) return nullptr;
    if (!metadata.exif.empty()) avifImageSetMetadataExif(yuv.get(), metadata.exif.data(), metadata.exif.size());
    if (!metadata.xmp.empty())
        avifImageSetMetadataXMP(yuv.get(), reinterpret_cast<const uint8_t*>(metadata.xmp.data()), metadata.xmp.size());
    return yuv;
}

}  // namespace

int32_t AvifQualityFor(int32_t jpegQuality)
{
    // From 30 to 95 in steps of 5: over the bench photos, the upper median of the lowest quality
    // whose SSIM reaches the JPEG's at that quality (bench/README.md). Below 30, not measured, a
    // line down to the same number at 10.
    static constexpr TQualityKnot kKnots[] = {
        {0, 0},   {10, 10}, {30, 44}, {35, 49}, {40, 52}, {45, 55}, {50, 58},
        {55, 60}, {60, 62}, {65, 65}, {70, 70}, {75, 74}, {80, 77}, {85, 82}, {90, 87}, {95, 93}, {100, 100}};
    return QualityBetweenKnots(kKnots, jpegQuality);
}

int32_t AvifQuantizerFor(int32_t quality)
{
    const int32_t q = std::clamp(quality, 0, 100);
    return ((100 - q) * AVIF_QUANTIZER_WORST_QUALITY + 50) / 100;
}

bool EncodeAvif(TImageBuffer& image, int32_t quality, int32_t speed, const TContainerMetadata& metadata,
                std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const std::unique_ptr<avifImage, ImageFree> yuv = YuvImage(image, metadata);
    if (!yuv) return false;
    const std::unique_ptr<avifEncoder, EncoderFree> encoder(avifEncoderCreate());
    if (!encoder) return false;
    encoder->maxThreads = 1;
    encoder->speed = std::clamp(speed, AVIF_SPEED_SLOWEST, AVIF_SPEED_FASTEST);
    encoder->minQuantizer = encoder->maxQuantizer = AvifQuantizerFor(quality);
    avifRWData output = AVIF_DATA_EMPTY;
    const avifResult result = avifEncoderWrite(encoder.get(), yuv.get(), &output);
    if (result != AVIF_RESULT_OK) {
        avifRWDataFree(&output);
        return false;
    }
    bytes.assign(output.data, output.data + output.size);
    avifRWDataFree(&output);
    return true;
}

void WriteAvifStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context,
                     const TContainerMetadata& metadata)
{
    std::vector<uint8_t> bytes;
    if (!EncodeAvif(image, params.AvifQuality, params.AvifSpeed, metadata, bytes) ||
        stream.Write(bytes.data(), bytes.size()) != bytes.size())
        context.Aborted() = true;
}

}  // namespace velorin
