#include "imageio/QualitySearch.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velorin {

namespace {

// libjpeg's scaling of its quantisation tables for a quality, as a logarithm: the picture's bytes
// fall close to a straight line against it over the qualities a search visits. Other lossy
// encoders follow it less closely; bisection bounds the encodes all the same.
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

// How steeply the picture's bytes fall (log bytes per log scale) before two encodes tell.
constexpr double kAssumedSlope = 0.45;

}  // namespace

TQualitySearch::TQualitySearch(TEncodeAtQuality encode, int64_t maxBytes, TProgressContext& context)
    : encode_(std::move(encode)), maxBytes_(maxBytes), context_(context)
{
}

TQualitySearch::TTry TQualitySearch::Encode(int32_t quality)
{
    TTry t;
    t.quality = quality;
    encode_(quality, t.bytes);
    t.size = static_cast<int64_t>(t.bytes.size());
    ++result_.encodes;
    return t;
}

TQualitySearchResult TQualitySearch::Give(TTry& t, std::vector<uint8_t>& bytes)
{
    result_.quality = t.quality;
    result_.size = t.size;
    bytes = std::move(t.bytes);
    return result_;
}

TQualitySearchResult TQualitySearch::Finish(TTry hi, int32_t chosen, int64_t fixedBytes, std::vector<uint8_t>& bytes)
{
    std::optional<TTry> lo;
    const int32_t floor = std::min(chosen, kFloorQuality);
    for (;;) {
        // The qualities still open lie from a to b: above the best that fits, below the least
        // that does not.
        const int32_t a = lo ? lo->quality + 1 : floor, b = hi.quality - 1;
        if (a > b || (lo && result_.encodes >= kQualitySearchEncodes)) break;
        // Interpolation while the encodes left could still bisect what it leaves open; bisection
        // when they could only just, so a curve that interpolates badly costs no more encodes.
        const int32_t left = kQualitySearchEncodes - result_.encodes;
        const bool spare = left > static_cast<int32_t>(std::ceil(std::log2(b - a + 2)));
        int32_t q = spare ? std::clamp(Guess(lo ? &*lo : nullptr, hi, fixedBytes), a, b) : (a + b + 1) / 2;
        if (!lo && left <= 1) q = floor;
        TTry t = Encode(q);
        if (Failed()) return result_;
        if (Fits(t)) lo = std::move(t);
        else hi = std::move(t);
    }
    if (lo) return Give(*lo, bytes);
    // Even the floor is too large: it is written all the same, and said to be too large.
    result_.fits = false;
    if (hi.bytes.empty()) hi = Encode(hi.quality);
    return Give(hi, bytes);
}

// The quality whose picture bytes the line through the two sizes (or one size and the assumed
// slope) puts at the limit; the fixed bytes are the same at every quality.
int32_t TQualitySearch::Guess(const TTry* lo, const TTry& hi, int64_t fixedBytes) const
{
    auto picture = [fixedBytes](int64_t size) { return std::log(static_cast<double>(std::max<int64_t>(size - fixedBytes, 1))); };
    const double target = picture(maxBytes_);
    const double xHi = LogScale(hi.quality), yHi = picture(hi.size);
    double slope = kAssumedSlope;
    if (lo) {
        const double dx = LogScale(lo->quality) - xHi, dy = yHi - picture(lo->size);
        if (dx > 0 && dy > 0) slope = dy / dx;
    }
    return QualityAt(xHi + (yHi - target) / slope);
}

TQualitySearchResult EncodeWithinByQuality(const TEncodeAtQuality& encode, int32_t chosen, int64_t maxBytes,
                                           std::vector<uint8_t>& bytes, TProgressContext& context,
                                           const TLeaveThumbnailOut& leaveThumbnailOut)
{
    TQualitySearch search(encode, maxBytes, context);
    chosen = std::clamp(chosen, 1, 100);
    TQualitySearch::TTry hi = search.Encode(chosen);
    if (search.Failed() || search.Fits(hi)) return search.Give(hi, bytes);
    if (leaveThumbnailOut && leaveThumbnailOut()) {
        search.Result().thumbnailDropped = true;
        hi = search.Encode(chosen);
        if (search.Failed() || search.Fits(hi)) return search.Give(hi, bytes);
    }
    return search.Finish(std::move(hi), chosen, 0, bytes);
}

}  // namespace velorin
