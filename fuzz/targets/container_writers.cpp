// The WebP and AVIF writers on a picture and metadata made from the bytes: the first byte picks the
// format (bit 0) and the quality, the next two the sides (1 to 64), then come the lengths of the
// EXIF, XMP and ICC blocks, their bytes and the pixels, and any bytes left over the picture's alpha
// (opaque where they run out; none when nothing is left). Whatever the metadata, the written file
// must read back through our readers at the picture's size (an AVIF turned by the rotation box
// libavif makes of an EXIF orientation), with an alpha channel when the picture hid anything.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "imageio/formats/avif/AvifWriter.h"
#include "imageio/formats/heif/HeifReader.h"
#include "imageio/formats/webp/WebpReader.h"
#include "imageio/formats/webp/WebpWriter.h"
#include "imaging/AlphaColour.h"

using namespace velorin;

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::vector<uint8_t> Bytes(size_t n)
    {
        n = std::min(n, size - at);
        std::vector<uint8_t> out(data + at, data + at + n);
        at += n;
        return out;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6) return 0;
    Reader r{data, size};
    const uint8_t mode = r.Byte();
    const bool avif = mode & 1;
    const int32_t quality = (mode >> 1) * 100 / 127;
    const int32_t width = r.Byte() % 64 + 1, height = r.Byte() % 64 + 1;
    const size_t exifSize = r.Byte(), xmpSize = r.Byte(), iccSize = r.Byte();
    TContainerMetadata metadata;
    metadata.exif = r.Bytes(exifSize);
    const std::vector<uint8_t> xmp = r.Bytes(xmpSize);
    metadata.xmp.assign(xmp.begin(), xmp.end());
    metadata.icc = r.Bytes(iccSize);
    TImageBuffer image;
    if (!image.Allocate(width, height, pf24RGB)) return 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width * 3; ++x) image.Row(y)[x] = r.Byte();
    if (r.at < r.size) {
        TImageBuffer& alpha = *image.AlphaChannel();
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) alpha.Row(y)[x] = r.at < r.size ? r.Byte() : 255;
        alpha.SetAlphaFull(false);
    }
    const bool clear = !AllOpaque(image);
    std::vector<uint8_t> bytes;
    const bool written = avif ? EncodeAvif(image, quality, 10, metadata, bytes)
                              : EncodeWebp(image, quality, metadata, bytes);
    if (!written) return 0;
    TMemoryStream in(bytes);
    TImageBuffer back;
    TIOParams params;
    bool aborted = false;
    TProgressContext context;
    context.AbortFlag = &aborted;
    if (avif) {
        THeifInfo info;
        ReadHeifStream(in, back, params, context, TDecodeLimits{}, info);
    } else {
        TWebpInfo info;
        ReadWebpStream(in, back, params, context, TDecodeLimits{}, info);
    }
    const bool same = back.Width() == width && back.Height() == height;
    const bool turned = avif && back.Width() == height && back.Height() == width;
    if (aborted || !(same || turned)) {
        std::fprintf(stderr, "a written %s of %d x %d did not read back\n", avif ? "AVIF" : "WebP", width, height);
        std::abort();
    }
    // Both keep alpha losslessly.
    if (back.HasAlphaChannel() != clear) {
        std::fprintf(stderr, "a written %s read back %s an alpha channel\n", avif ? "AVIF" : "WebP", clear ? "without" : "with");
        std::abort();
    }
    return 0;
}
