// What WebP and AVIF save against JPEG on real photos at 2048 px: the JPEG at quality 80, then the
// smallest WebP and AVIF (at the AVIF writer's speed) whose SSIM against the picture is at least the
// JPEG's. SSIM on luma over 8 x 8 windows every 4 pixels (Wang et al. 2004, uniform windows).
// Usage: web_format_sizes PHOTO...
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "imageio/ImageIO.h"
#include "imageio/formats/avif/AvifWriter.h"
#include "imageio/formats/heif/HeifReader.h"
#include "imageio/formats/webp/WebpReader.h"
#include "imageio/formats/webp/WebpWriter.h"
#include "imageio/jpeg/JpegReader.h"
#include "imageio/jpeg/JpegSizeSearch.h"
#include "imaging/ImageProc.h"

using namespace velorin;

namespace {

std::vector<double> Luma(TImageBuffer& image)
{
    std::vector<double> y(static_cast<size_t>(image.Width()) * image.Height());
    for (int32_t r = 0; r < image.Height(); ++r) {
        const uint8_t* p = image.Row(r);
        for (int32_t x = 0; x < image.Width(); ++x, p += 3)
            y[static_cast<size_t>(r) * image.Width() + x] = 0.114 * p[0] + 0.587 * p[1] + 0.299 * p[2];
    }
    return y;
}

double Ssim(TImageBuffer& a, TImageBuffer& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) return 0;
    const std::vector<double> x = Luma(a), y = Luma(b);
    const int w = a.Width(), h = a.Height();
    const double c1 = 6.5025, c2 = 58.5225;  // (0.01 * 255)², (0.03 * 255)²
    double sum = 0;
    int windows = 0;
    for (int r = 0; r + 8 <= h; r += 4)
        for (int c = 0; c + 8 <= w; c += 4) {
            double mx = 0, my = 0, xx = 0, yy = 0, xy = 0;
            for (int i = 0; i < 8; ++i)
                for (int j = 0; j < 8; ++j) {
                    const double u = x[static_cast<size_t>(r + i) * w + c + j], v = y[static_cast<size_t>(r + i) * w + c + j];
                    mx += u, my += v, xx += u * u, yy += v * v, xy += u * v;
                }
            mx /= 64, my /= 64;
            const double vx = xx / 64 - mx * mx, vy = yy / 64 - my * my, cov = xy / 64 - mx * my;
            sum += (2 * mx * my + c1) * (2 * cov + c2) / ((mx * mx + my * my + c1) * (vx + vy + c2));
            ++windows;
        }
    return windows ? sum / windows : 0;
}

template <typename Read>
double SsimOf(const std::vector<uint8_t>& bytes, TImageBuffer& picture, Read read)
{
    TMemoryStream in(bytes);
    TImageBuffer back;
    TIOParams params;
    TProgressContext context;
    read(in, back, params, context);
    return context.Aborted() ? 0 : Ssim(picture, back);
}

double Ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv)
{
    std::printf("photo\tJPEG q80 bytes\tSSIM\tWebP q\tbytes\tvs JPEG\tAVIF q\tbytes\tvs JPEG\tAVIF ms\n");
    for (int i = 1; i < argc; ++i) {
        TImageIO io;
        io.LoadFile(argv[i]);
        if (io.Aborted()) continue;
        TImageBuffer& picture = *io.Buffer();
        const bool wide = picture.Width() >= picture.Height();
        const int32_t w = wide ? 2048 : 2048 * picture.Width() / picture.Height();
        const int32_t h = wide ? 2048 * picture.Height() / picture.Width() : 2048;
        TImageProc(&picture).Resample(w, h, rfBicubic);
        io.IOParams().ClearMetadata();
        TIOParams& params = io.IOParams();
        params.JpegQuality = 80;
        std::vector<uint8_t> jpeg;
        TProgressContext context;
        EncodeJpegWithin(jpeg, picture, params, int64_t{1} << 40, context);
        const double target = SsimOf(jpeg, picture, [](TStream& s, TImageBuffer& b, TIOParams& p, TProgressContext& c) {
            ReadJpegStream(s, nullptr, b, p, c, TJpegReadOptions{});
        });
        std::vector<uint8_t> webp, avif, bytes;
        int webpQ = 0, avifQ = 0;
        for (int q = 100; q >= 10; q -= 2) {
            if (!EncodeWebp(picture, q, {}, bytes)) break;
            const double s = SsimOf(bytes, picture, [](TStream& st, TImageBuffer& b, TIOParams& p, TProgressContext& c) {
                TWebpInfo info;
                ReadWebpStream(st, b, p, c, TDecodeLimits{}, info);
            });
            if (s < target) break;
            webp = bytes, webpQ = q;
        }
        double avifMs = 0;
        for (int q = 90; q >= 10; q -= 2) {
            const auto start = std::chrono::steady_clock::now();
            if (!EncodeAvif(picture, q, 8, {}, bytes)) break;
            const double ms = Ms(start);
            const double s = SsimOf(bytes, picture, [](TStream& st, TImageBuffer& b, TIOParams& p, TProgressContext& c) {
                THeifInfo info;
                ReadHeifStream(st, b, p, c, TDecodeLimits{}, info);
            });
            if (s < target) break;
            avif = bytes, avifQ = q, avifMs = ms;
        }
        const double j = static_cast<double>(jpeg.size());
        std::printf("%s\t%zu\t%.4f\t%d\t%zu\t%.0f %%\t%d\t%zu\t%.0f %%\t%.0f\n", argv[i], jpeg.size(), target, webpQ,
                    webp.size(), 100 * (webp.size() / j - 1), avifQ, avif.size(), 100 * (avif.size() / j - 1), avifMs);
    }
    return 0;
}
