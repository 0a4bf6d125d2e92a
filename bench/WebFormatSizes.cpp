// What WebP and AVIF save against JPEG on real photos at 2048 px: the JPEG at quality 80 with the
// writer's defaults, then the smallest WebP and AVIF (at the AVIF writer's speed), in steps of one
// quality, whose SSIM against the picture is at least the JPEG's. SSIM on luma over 8 x 8 windows
// every 4 pixels (Wang et al. 2004, uniform windows); the chroma's SSIM (Cb and Cr, averaged) is
// shown beside it, so that a saving on luma is not bought with the colour.
// With --calibrate, for each JPEG quality of a user's range, the lowest WebP and AVIF quality whose
// luma SSIM is at least that JPEG's (what WebpQualityFor and AvifQualityFor are fitted to); with
// --same-quality[=Q,Q...], the files at each --quality (50, 75, 90 unless given) through the
// writers' maps, their sizes against the JPEG's, their SSIM, and the medians over the photos: of
// the sizes, the SSIM, each photo's SSIM gain over its JPEG, and how many photos reach the JPEG's.
// With --range[=Q,Q...], for each JPEG quality (60, 70, 80, 90 unless given) the smallest WebP and
// AVIF reaching the JPEG's SSIM by each measure: the luma on 8 x 8 windows above, and the customary
// SSIM (an 11 x 11 Gaussian window of sigma 1.5 at every pixel, on luma); with the medians over the
// photos and a Bjøntegaard-style average of each photo's saving over the range.
// Usage: web_format_sizes [--calibrate | --same-quality[=Q,Q...] | --range[=Q,Q...]] PHOTO...
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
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

enum TPlane { plY, plCb, plCr };

// One plane of BT.601 Y'CbCr from the BGR rows.
std::vector<double> Plane(TImageBuffer& image, TPlane plane)
{
    std::vector<double> out(static_cast<size_t>(image.Width()) * image.Height());
    for (int32_t r = 0; r < image.Height(); ++r) {
        const uint8_t* p = image.Row(r);
        for (int32_t x = 0; x < image.Width(); ++x, p += 3) {
            const double y = 0.114 * p[0] + 0.587 * p[1] + 0.299 * p[2];
            out[static_cast<size_t>(r) * image.Width() + x] =
                plane == plY ? y : 128 + (plane == plCb ? 0.564 * (p[0] - y) : 0.713 * (p[2] - y));
        }
    }
    return out;
}

double Ssim(TImageBuffer& a, TImageBuffer& b, TPlane plane = plY)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) return 0;
    const std::vector<double> x = Plane(a, plane), y = Plane(b, plane);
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

// The customary SSIM (Wang et al. 2004, their reference code): an 11 x 11 Gaussian window of
// sigma 1.5 at every pixel where it fits, on luma, without their downsampling of large pictures.
// The window is separable, so each of the five local sums is filtered along the rows, then down
// the columns.
double GaussianSsim(TImageBuffer& a, TImageBuffer& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) return 0;
    const std::vector<double> x = Plane(a, plY), y = Plane(b, plY);
    constexpr int kTaps = 11;
    double weights[kTaps], total = 0;
    for (int i = 0; i < kTaps; ++i) total += weights[i] = std::exp(-(i - 5) * (i - 5) / (2 * 1.5 * 1.5));
    for (double& weight : weights) weight /= total;
    const int w = a.Width(), h = a.Height(), ow = w - kTaps + 1, oh = h - kTaps + 1;
    if (ow <= 0 || oh <= 0) return 0;
    // Along the rows: mean of x, of y, of x², of y², of xy.
    std::vector<double> rows[5];
    for (std::vector<double>& r : rows) r.assign(static_cast<size_t>(ow) * h, 0);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < ow; ++c) {
            double s[5] = {};
            for (int i = 0; i < kTaps; ++i) {
                const size_t at = static_cast<size_t>(r) * w + c + i;
                const double u = x[at], v = y[at], k = weights[i];
                s[0] += k * u, s[1] += k * v, s[2] += k * u * u, s[3] += k * v * v, s[4] += k * u * v;
            }
            for (int m = 0; m < 5; ++m) rows[m][static_cast<size_t>(r) * ow + c] = s[m];
        }
    const double c1 = 6.5025, c2 = 58.5225;
    double sum = 0;
    for (int r = 0; r < oh; ++r)
        for (int c = 0; c < ow; ++c) {
            double s[5] = {};
            for (int i = 0; i < kTaps; ++i)
                for (int m = 0; m < 5; ++m) s[m] += weights[i] * rows[m][static_cast<size_t>(r + i) * ow + c];
            const double mx = s[0], my = s[1], vx = s[2] - mx * mx, vy = s[3] - my * my, cov = s[4] - mx * my;
            sum += (2 * mx * my + c1) * (2 * cov + c2) / ((mx * mx + my * my + c1) * (vx + vy + c2));
        }
    return sum / (static_cast<double>(ow) * oh);
}

struct TSimilarity {
    double luma = 0, chroma = 0, gaussian = 0;
};

template <typename Read>
TSimilarity SsimOf(const std::vector<uint8_t>& bytes, TImageBuffer& picture, Read read)
{
    TMemoryStream in(bytes);
    TImageBuffer back;
    TIOParams params;
    TProgressContext context;
    read(in, back, params, context);
    if (context.Aborted()) return {};
    return {Ssim(picture, back), (Ssim(picture, back, plCb) + Ssim(picture, back, plCr)) / 2,
            GaussianSsim(picture, back)};
}

TSimilarity JpegSsim(const std::vector<uint8_t>& bytes, TImageBuffer& picture)
{
    return SsimOf(bytes, picture, [](TStream& s, TImageBuffer& b, TIOParams& p, TProgressContext& c) {
        ReadJpegStream(s, nullptr, b, p, c, TJpegReadOptions{});
    });
}

TSimilarity WebpSsim(const std::vector<uint8_t>& bytes, TImageBuffer& picture)
{
    return SsimOf(bytes, picture, [](TStream& st, TImageBuffer& b, TIOParams& p, TProgressContext& c) {
        TWebpInfo info;
        ReadWebpStream(st, b, p, c, TDecodeLimits{}, info);
    });
}

TSimilarity AvifSsim(const std::vector<uint8_t>& bytes, TImageBuffer& picture)
{
    return SsimOf(bytes, picture, [](TStream& st, TImageBuffer& b, TIOParams& p, TProgressContext& c) {
        THeifInfo info;
        ReadHeifStream(st, b, p, c, TDecodeLimits{}, info);
    });
}

// The JPEG writer's defaults at `quality`, not the source's (its progressive mode, say).
std::vector<uint8_t> Jpeg(TImageBuffer& picture, int32_t quality)
{
    TIOParams params;
    params.JpegQuality = quality;
    std::vector<uint8_t> jpeg;
    TProgressContext context;
    EncodeJpegWithin(jpeg, picture, params, int64_t{1} << 40, context);
    return jpeg;
}

// The lowest quality in 0..100 whose luma SSIM reaches `target`, by bisection (SSIM rises with the
// quality but for noise of a few 1e-5, which moves the answer by a point at most); 101 when even
// 100 does not.
struct TFound {
    int32_t quality = 101;
    size_t bytes = 0;
    TSimilarity similarity;
};

template <typename Encode, typename Measure>
TFound Reaching(double target, TImageBuffer& picture, Encode encode, Measure measure,
                double TSimilarity::*by = &TSimilarity::luma)
{
    TFound found;
    int32_t lo = 0, hi = 101;  // fails at lo - 1 (none), reaches at hi
    std::vector<uint8_t> bytes;
    while (lo < hi) {
        const int32_t q = (lo + hi) / 2;
        TSimilarity s;
        const bool reaches = encode(picture, q, bytes) && (s = measure(bytes, picture)).*by >= target;
        if (reaches) hi = q, found = {q, bytes.size(), s};
        else lo = q + 1;
    }
    return found;
}

template <typename Encode, typename Measure>
int32_t LowestReaching(double target, TImageBuffer& picture, Encode encode, Measure measure)
{
    return Reaching(target, picture, encode, measure).quality;
}

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool Load(const char* path, TImageIO& io)
{
    io.LoadFile(path);
    if (io.Aborted()) return false;
    TImageBuffer& picture = *io.Buffer();
    const bool wide = picture.Width() >= picture.Height();
    const int32_t w = wide ? 2048 : 2048 * picture.Width() / picture.Height();
    const int32_t h = wide ? 2048 * picture.Height() / picture.Width() : 2048;
    TImageProc(&picture).Resample(w, h, rfBicubic);
    return true;
}

bool WebpAt(TImageBuffer& picture, int32_t q, std::vector<uint8_t>& bytes) { return EncodeWebp(picture, q, {}, bytes); }
bool AvifAt(TImageBuffer& picture, int32_t q, std::vector<uint8_t>& bytes) { return EncodeAvif(picture, q, 8, {}, bytes); }

int Calibrate(int count, char** paths)
{
    const int32_t qualities[] = {30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95};
    std::printf("photo\tJPEG q\tSSIM\tWebP q\tAVIF q\n");
    for (int i = 0; i < count; ++i) {
        TImageIO io;
        if (!Load(paths[i], io)) continue;
        TImageBuffer& picture = *io.Buffer();
        for (const int32_t q : qualities) {
            const double target = JpegSsim(Jpeg(picture, q), picture).luma;
            const int32_t webpQ = LowestReaching(target, picture, WebpAt, WebpSsim);
            const int32_t avifQ = LowestReaching(target, picture, AvifAt, AvifSsim);
            std::printf("%s\t%d\t%.4f\t%d\t%d\n", paths[i], q, target, webpQ, avifQ);
            std::fflush(stdout);
        }
    }
    return 0;
}

int SameQuality(const std::vector<int32_t>& qualities, int count, char** paths)
{
    struct TColumn {
        std::vector<double> jpegBytes, webpBytes, avifBytes, webpVs, avifVs, jpegSsim, webpSsim, avifSsim, webpGain,
            avifGain;
        int webpReach = 0, avifReach = 0;
    };
    std::vector<TColumn> columns(qualities.size());
    std::printf("photo\tq\tJPEG bytes\tSSIM\tWebP q\tbytes\tvs JPEG\tSSIM\tAVIF q\tbytes\tvs JPEG\tSSIM\n");
    for (int i = 0; i < count; ++i) {
        TImageIO io;
        if (!Load(paths[i], io)) continue;
        TImageBuffer& picture = *io.Buffer();
        for (size_t k = 0; k < qualities.size(); ++k) {
            const int32_t q = qualities[k];
            const std::vector<uint8_t> jpeg = Jpeg(picture, q);
            std::vector<uint8_t> webp, avif;
            EncodeWebp(picture, WebpQualityFor(q), {}, webp);
            EncodeAvif(picture, AvifQualityFor(q), 8, {}, avif);
            const double j = static_cast<double>(jpeg.size());
            const double js = JpegSsim(jpeg, picture).luma, ws = WebpSsim(webp, picture).luma,
                         as = AvifSsim(avif, picture).luma;
            TColumn& c = columns[k];
            c.jpegBytes.push_back(j), c.webpBytes.push_back(webp.size()), c.avifBytes.push_back(avif.size());
            c.webpVs.push_back(100 * (webp.size() / j - 1)), c.avifVs.push_back(100 * (avif.size() / j - 1));
            c.jpegSsim.push_back(js), c.webpSsim.push_back(ws), c.avifSsim.push_back(as);
            c.webpGain.push_back(ws - js), c.avifGain.push_back(as - js);
            c.webpReach += ws >= js, c.avifReach += as >= js;
            std::printf("%s\t%d\t%zu\t%.4f\t%d\t%zu\t%.0f %%\t%.4f\t%d\t%zu\t%.0f %%\t%.4f\n", paths[i], q, jpeg.size(), js,
                        WebpQualityFor(q), webp.size(), 100 * (webp.size() / j - 1), ws, AvifQualityFor(q), avif.size(),
                        100 * (avif.size() / j - 1), as);
            std::fflush(stdout);
        }
    }
    std::printf("\nmedians\tq\tJPEG bytes\tSSIM\tWebP bytes\tvs JPEG\tSSIM\tgain\treach\tAVIF bytes\tvs JPEG\tSSIM\tgain\treach\n");
    for (size_t k = 0; k < qualities.size(); ++k) {
        const TColumn& c = columns[k];
        const size_t n = c.jpegBytes.size();
        std::printf("\t%d\t%.0f\t%.4f\t%.0f\t%.1f %%\t%.4f\t%+.4f\t%d/%zu\t%.0f\t%.1f %%\t%.4f\t%+.4f\t%d/%zu\n",
                    qualities[k], Median(c.jpegBytes), Median(c.jpegSsim), Median(c.webpBytes), Median(c.webpVs),
                    Median(c.webpSsim), Median(c.webpGain), c.webpReach, n, Median(c.avifBytes), Median(c.avifVs),
                    Median(c.avifSsim), Median(c.avifGain), c.avifReach, n);
    }
    return 0;
}

// A Bjøntegaard-style average: the mean difference of log size between two curves of (SSIM, size),
// each joined by straight lines (in place of the original's cubic fit, which four close points
// make unsteady), over the SSIM both span; as a percentage of the first curve's size.
double AverageSaving(std::vector<std::pair<double, double>> base, std::vector<std::pair<double, double>> other)
{
    std::sort(base.begin(), base.end()), std::sort(other.begin(), other.end());
    if (base.size() < 2 || other.size() < 2) return 0;
    const double from = std::max(base.front().first, other.front().first);
    const double to = std::min(base.back().first, other.back().first);
    if (from >= to) return 0;
    const auto logSizeAt = [](const std::vector<std::pair<double, double>>& curve, double ssim) {
        size_t i = 1;
        while (i + 1 < curve.size() && curve[i].first < ssim) ++i;
        const auto& [s0, b0] = curve[i - 1];
        const auto& [s1, b1] = curve[i];
        const double t = s1 > s0 ? (ssim - s0) / (s1 - s0) : 0;
        return std::log(b0) + t * (std::log(b1) - std::log(b0));
    };
    constexpr int kSteps = 1000;
    double sum = 0;
    for (int k = 0; k < kSteps; ++k) {
        const double ssim = from + (to - from) * (k + 0.5) / kSteps;
        sum += logSizeAt(other, ssim) - logSizeAt(base, ssim);
    }
    return 100 * (std::exp(sum / kSteps) - 1);
}

// For each JPEG quality of `qualities`, the smallest WebP and AVIF reaching the JPEG's SSIM by each
// of the two measures (8 x 8 windows, and the Gaussian window), their sizes against the JPEG's; then
// the medians over the photos, and each photo's average saving over the whole range.
int Range(const std::vector<int32_t>& qualities, int count, char** paths)
{
    struct TMeasure {
        const char* name;
        double TSimilarity::*by;
    };
    const TMeasure measures[] = {{"8x8", &TSimilarity::luma}, {"gauss", &TSimilarity::gaussian}};
    using TCurve = std::vector<std::pair<double, double>>;
    // [measure][quality] savings over the photos, and [measure] the photos' averages over the range.
    std::vector<std::vector<double>> webpVs[2], avifVs[2];
    std::vector<double> webpAverage[2], avifAverage[2];
    for (int m = 0; m < 2; ++m) webpVs[m].resize(qualities.size()), avifVs[m].resize(qualities.size());
    std::printf("photo\tmeasure\tJPEG q\tbytes\tSSIM\tWebP q\tbytes\tvs JPEG\tAVIF q\tbytes\tvs JPEG\n");
    for (int i = 0; i < count; ++i) {
        TImageIO io;
        if (!Load(paths[i], io)) continue;
        TImageBuffer& picture = *io.Buffer();
        TCurve jpegCurve[2], webpCurve[2], avifCurve[2];
        for (size_t k = 0; k < qualities.size(); ++k) {
            const std::vector<uint8_t> jpeg = Jpeg(picture, qualities[k]);
            const TSimilarity target = JpegSsim(jpeg, picture);
            const double j = static_cast<double>(jpeg.size());
            for (int m = 0; m < 2; ++m) {
                const double t = target.*measures[m].by;
                const TFound webp = Reaching(t, picture, WebpAt, WebpSsim, measures[m].by);
                const TFound avif = Reaching(t, picture, AvifAt, AvifSsim, measures[m].by);
                const double wv = 100 * (webp.bytes / j - 1), av = 100 * (avif.bytes / j - 1);
                jpegCurve[m].push_back({t, j});
                if (webp.bytes) {
                    webpVs[m][k].push_back(wv);
                    webpCurve[m].push_back({webp.similarity.*measures[m].by, static_cast<double>(webp.bytes)});
                }
                if (avif.bytes) {
                    avifVs[m][k].push_back(av);
                    avifCurve[m].push_back({avif.similarity.*measures[m].by, static_cast<double>(avif.bytes)});
                }
                std::printf("%s\t%s\t%d\t%zu\t%.4f\t%d\t%zu\t%.1f %%\t%d\t%zu\t%.1f %%\n", paths[i], measures[m].name,
                            qualities[k], jpeg.size(), t, webp.quality, webp.bytes, wv, avif.quality, avif.bytes, av);
                std::fflush(stdout);
            }
        }
        for (int m = 0; m < 2; ++m) {
            webpAverage[m].push_back(AverageSaving(jpegCurve[m], webpCurve[m]));
            avifAverage[m].push_back(AverageSaving(jpegCurve[m], avifCurve[m]));
            std::printf("%s\t%s\taverage over the range\t\t\t\t\t%.1f %%\t\t\t%.1f %%\n", paths[i], measures[m].name,
                        webpAverage[m].back(), avifAverage[m].back());
        }
    }
    std::printf("\nmedians\tmeasure\tJPEG q\tWebP vs JPEG\tAVIF vs JPEG\n");
    for (int m = 0; m < 2; ++m) {
        for (size_t k = 0; k < qualities.size(); ++k)
            std::printf("\t%s\t%d\t%.1f %%\t%.1f %%\n", measures[m].name, qualities[k], Median(webpVs[m][k]),
                        Median(avifVs[m][k]));
        std::printf("\t%s\taverage\t%.1f %%\t%.1f %%\n", measures[m].name, Median(webpAverage[m]),
                    Median(avifAverage[m]));
    }
    return 0;
}

double Ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The qualities of "=Q,Q..." after an option, or `otherwise`'s.
std::vector<int32_t> Qualities(const char* given, const char* otherwise)
{
    std::vector<int32_t> qualities;
    for (const char* q = *given == '=' ? given + 1 : otherwise; *q; ++q) {
        qualities.push_back(std::atoi(q));
        while (q[1] && *q != ',') ++q;
    }
    return qualities;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--calibrate") == 0) return Calibrate(argc - 2, argv + 2);
    if (argc > 1 && std::strncmp(argv[1], "--same-quality", 14) == 0)
        return SameQuality(Qualities(argv[1] + 14, "50,75,90"), argc - 2, argv + 2);
    if (argc > 1 && std::strncmp(argv[1], "--range", 7) == 0)
        return Range(Qualities(argv[1] + 7, "60,70,80,90"), argc - 2, argv + 2);
    std::printf("photo\tJPEG q80 bytes\tSSIM\tchroma\tWebP q\tbytes\tvs JPEG\tchroma\tAVIF q\tbytes\tvs JPEG\tchroma\tAVIF ms\n");
    for (int i = 1; i < argc; ++i) {
        TImageIO io;
        io.LoadFile(argv[i]);
        if (io.Aborted()) continue;
        TImageBuffer& picture = *io.Buffer();
        const bool wide = picture.Width() >= picture.Height();
        const int32_t w = wide ? 2048 : 2048 * picture.Width() / picture.Height();
        const int32_t h = wide ? 2048 * picture.Height() / picture.Width() : 2048;
        TImageProc(&picture).Resample(w, h, rfBicubic);
        // The writer's defaults, not the source's (its progressive mode, say).
        TIOParams params;
        params.JpegQuality = 80;
        std::vector<uint8_t> jpeg;
        TProgressContext context;
        EncodeJpegWithin(jpeg, picture, params, int64_t{1} << 40, context);
        const TSimilarity target = SsimOf(jpeg, picture, [](TStream& s, TImageBuffer& b, TIOParams& p, TProgressContext& c) {
            ReadJpegStream(s, nullptr, b, p, c, TJpegReadOptions{});
        });
        std::vector<uint8_t> webp, avif, bytes;
        int webpQ = 0, avifQ = 0;
        TSimilarity webpS, avifS;
        for (int q = 100; q >= 10; --q) {
            if (!EncodeWebp(picture, q, {}, bytes)) break;
            const TSimilarity s = SsimOf(bytes, picture, [](TStream& st, TImageBuffer& b, TIOParams& p, TProgressContext& c) {
                TWebpInfo info;
                ReadWebpStream(st, b, p, c, TDecodeLimits{}, info);
            });
            if (s.luma < target.luma) break;
            webp = bytes, webpQ = q, webpS = s;
        }
        double avifMs = 0;
        for (int q = 90; q >= 10; --q) {
            // Neighbouring qualities can share a quantizer.
            if (q < 90 && AvifQuantizerFor(q) == AvifQuantizerFor(q + 1)) continue;
            const auto start = std::chrono::steady_clock::now();
            if (!EncodeAvif(picture, q, 8, {}, bytes)) break;
            const double ms = Ms(start);
            const TSimilarity s = SsimOf(bytes, picture, [](TStream& st, TImageBuffer& b, TIOParams& p, TProgressContext& c) {
                THeifInfo info;
                ReadHeifStream(st, b, p, c, TDecodeLimits{}, info);
            });
            if (s.luma < target.luma) break;
            avif = bytes, avifQ = q, avifMs = ms, avifS = s;
        }
        const double j = static_cast<double>(jpeg.size());
        std::printf("%s\t%zu\t%.4f\t%.4f\t%d\t%zu\t%.0f %%\t%.4f\t%d\t%zu\t%.0f %%\t%.4f\t%.0f\n", argv[i], jpeg.size(),
                    target.luma, target.chroma, webpQ, webp.size(), 100 * (webp.size() / j - 1), webpS.chroma, avifQ,
                    avif.size(), 100 * (avif.size() / j - 1), avifS.chroma, avifMs);
    }
    return 0;
}
