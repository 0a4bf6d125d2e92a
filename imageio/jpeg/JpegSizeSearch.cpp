#include "imageio/jpeg/JpegSizeSearch.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "imageio/io/Stream.h"
#include "imageio/jpeg/JpegMarkerUpdate.h"
#include "imageio/jpeg/JpegWriter.h"

namespace velorin {

namespace {

// libjpeg's scaling of its quantisation tables for a quality, as a logarithm: the picture's bytes
// fall close to a straight line against it over the qualities a search visits.
double LogScale(int32_t quality)
{
    const double scale = quality < 50 ? 5000.0 / quality : 200.0 - 2.0 * quality;
    return std::log(std::max(scale, 1.0));
}

int32_t QualityAt(double logScale)
{
    const double scale = std::exp(logScale);
    const double quality = scale > 100.0 ? 5000.0 / scale : (200.0 - scale) / 2.0;
    return static_cast<int32_t>(std::lround(std::clamp(quality, 1.0, 100.0)));
}

// What the kept segments add to the file: each its payload, marker and length.
int64_t SegmentBytes(const TMarkerList& markers)
{
    int64_t total = 0;
    for (int32_t i = 0; i < markers.Count(); ++i)
        if (markers.Code(i) != 0xEE) total += 4 + markers.Size(i);  // the writer makes its own Adobe segment
    return total;
}

// How steeply the picture's bytes fall (log bytes per log scale) before two encodes tell.
constexpr double kAssumedSlope = 0.45;

struct Probe {
    int32_t quality = 0;
    int64_t size = 0;
    std::vector<uint8_t> bytes;  // empty when the size was worked out rather than encoded
};

class SizeSearch {
public:
    SizeSearch(TImageBuffer& image, TIOParams& params, int64_t maxBytes, TProgressContext& context)
        : image_(image), params_(params), maxBytes_(maxBytes), context_(context)
    {
    }

    TJpegSizeResult Run(std::vector<uint8_t>& bytes)
    {
        const int32_t chosen = std::clamp(params_.JpegQuality, 1, 100);
        UpdateJpegMarkers(params_);
        Probe hi = Encode(chosen);
        if (Failed() || Fits(hi)) return Give(hi, bytes);
        // The thumbnail goes before any quality does. The segments are written as they are, so the
        // file shrinks by exactly what the EXIF segment does.
        const int64_t withThumbnail = SegmentBytes(params_.JpegMarkers);
        UpdateJpegMarkers(params_, false);
        const int64_t saved = withThumbnail - SegmentBytes(params_.JpegMarkers);
        if (saved > 0) {
            result_.thumbnailDropped = true;
            hi.size -= saved;
            hi.bytes.clear();
            if (Fits(hi)) {
                hi = Encode(chosen);
                if (Failed() || Fits(hi)) return Give(hi, bytes);
            }
        }
        std::optional<Probe> lo;
        const int32_t floor = std::min(chosen, kJpegFloorQuality);
        for (;;) {
            // The qualities still open lie from a to b: above the best that fits, below the least
            // that does not.
            const int32_t a = lo ? lo->quality + 1 : floor, b = hi.quality - 1;
            if (a > b || (lo && result_.encodes >= kJpegSizeSearchEncodes)) break;
            // Interpolation while the encodes left could still bisect what it leaves open; bisection
            // when they could only just, so a curve that interpolates badly costs no more encodes.
            const int32_t left = kJpegSizeSearchEncodes - result_.encodes;
            const bool spare = left > static_cast<int32_t>(std::ceil(std::log2(b - a + 2)));
            int32_t q = spare ? std::clamp(Guess(lo ? &*lo : nullptr, hi), a, b) : (a + b + 1) / 2;
            if (!lo && left <= 1) q = floor;
            Probe p = Encode(q);
            if (Failed()) return result_;
            if (Fits(p)) lo = std::move(p);
            else hi = std::move(p);
        }
        if (lo) return Give(*lo, bytes);
        // Even the floor is too large: it is written all the same, and said to be too large.
        result_.fits = false;
        if (hi.bytes.empty()) hi = Encode(hi.quality);
        return Give(hi, bytes);
    }

private:
    Probe Encode(int32_t quality)
    {
        params_.JpegQuality = quality;
        TMemoryStream stream;
        WriteJpegStream(stream, image_, params_, context_);
        ++result_.encodes;
        return {quality, stream.Size(), stream.Bytes()};
    }

    bool Failed() const { return context_.Aborted(); }
    bool Fits(const Probe& p) const { return p.size <= maxBytes_; }

    // The quality whose picture bytes the line through the two sizes (or one size and the assumed
    // slope) puts at the limit; the segments' share is the same at every quality.
    int32_t Guess(const Probe* lo, const Probe& hi) const
    {
        const int64_t segments = SegmentBytes(params_.JpegMarkers);
        auto picture = [segments](int64_t size) { return std::log(static_cast<double>(std::max<int64_t>(size - segments, 1))); };
        const double target = picture(maxBytes_);
        const double xHi = LogScale(hi.quality), yHi = picture(hi.size);
        double slope = kAssumedSlope;
        if (lo) {
            const double dx = LogScale(lo->quality) - xHi, dy = yHi - picture(lo->size);
            if (dx > 0 && dy > 0) slope = dy / dx;
        }
        return QualityAt(xHi + (yHi - target) / slope);
    }

    TJpegSizeResult Give(Probe& p, std::vector<uint8_t>& bytes)
    {
        params_.JpegQuality = p.quality;
        result_.quality = p.quality;
        result_.size = p.size;
        bytes = std::move(p.bytes);
        return result_;
    }

    TImageBuffer& image_;
    TIOParams& params_;
    const int64_t maxBytes_;
    TProgressContext& context_;
    TJpegSizeResult result_;
};

}  // namespace

TJpegSizeResult EncodeJpegWithin(std::vector<uint8_t>& bytes, TImageBuffer& image, TIOParams& params,
                                 int64_t maxBytes, TProgressContext& context)
{
    if (image.PixelFormat() != pf24RGB && image.PixelFormat() != pf1g) image.SetPixelFormat(pf24RGB);
    return SizeSearch(image, params, maxBytes, context).Run(bytes);
}

}  // namespace velorin
