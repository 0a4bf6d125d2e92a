#include "batch/photo/OutputGeometry.h"

#include <algorithm>
#include <cmath>

namespace velorin {

namespace {

// a * b / c in 64 bits, truncating, limited to 1..INT32_MAX: an enlarged side cannot wrap.
int32_t Side(int64_t a, int64_t b, int64_t c)
{
    if (c <= 0) return 1;
    return static_cast<int32_t>(std::clamp<int64_t>(a * b / c, 1, INT32_MAX));
}

TSize AtLeastOne(TSize s) { return {std::max(1, s.w), std::max(1, s.h)}; }

TOutputGeometry Scaled(TSize scaled) { return {scaled, scaled, scaled}; }

TSize FillScale(int32_t W, int32_t H, int32_t TW, int32_t TH, bool enlarge)
{
    // The larger of TW / W and TH / H, compared as TW * H against TH * W; truncating the other
    // side keeps it at least the box's, since the exact quotient is.
    if (static_cast<int64_t>(TW) * H >= static_cast<int64_t>(TH) * W) {
        if (TW > W && !enlarge) return {W, H};
        return {TW, Side(TW, H, W)};
    }
    if (TH > H && !enlarge) return {W, H};
    return {Side(TH, W, H), TH};
}

TSize MegapixelScale(int32_t W, int32_t H, int64_t pixels)
{
    // floor(sqrt(floor(x))) = floor(sqrt(x)): the long side from the exact quotient, the short
    // one from it as FitIntoTarget does.
    const int64_t limit = static_cast<int64_t>(INT32_MAX);
    if (H < W) {
        const int32_t w = static_cast<int32_t>(std::clamp<int64_t>(IntegerSquareRoot(pixels * W / H), 1, limit));
        return {w, Side(w, H, W)};
    }
    const int32_t h = static_cast<int32_t>(std::clamp<int64_t>(IntegerSquareRoot(pixels * H / W), 1, limit));
    return {Side(h, W, H), h};
}

}  // namespace

int64_t IntegerSquareRoot(int64_t v)
{
    if (v <= 0) return 0;
    auto n = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (n > 0 && n > v / n) --n;  // n * n > v, asked without overflowing
    while (n + 1 <= v / (n + 1)) ++n;
    return n;
}

TOutputGeometry OutputGeometry(int32_t W, int32_t H, const TSizeRule& rule)
{
    const TSize own{W, H};
    if (W <= 0 || H <= 0) return Scaled(own);
    const int32_t TW = rule.width, TH = rule.height;
    const bool inBox = W <= TW && H <= TH;
    switch (rule.kind) {
    case skBox:
        if (inBox && !rule.enlarge) return Scaled(own);
        return Scaled(FitIntoTarget(W, H, TW, TH));
    case skCrop: return {own, CropToTarget(W, H, TW, TH), CropToTarget(W, H, TW, TH)};
    case skFill: {
        if (inBox && !rule.enlarge) return Scaled(own);
        const TSize scaled = FillScale(W, H, TW, TH, rule.enlarge);
        const TSize cut = CropToTarget(scaled.w, scaled.h, TW, TH);
        return {scaled, cut, cut};
    }
    case skPad: {
        const TSize scaled = inBox && !rule.enlarge ? own : AtLeastOne(FitIntoTarget(W, H, TW, TH));
        return {scaled, scaled, {TW, TH}};
    }
    case skLongEdge:
        if (std::max(W, H) <= rule.edge && !rule.enlarge) return Scaled(own);
        return Scaled(AtLeastOne(FitIntoTarget(W, H, rule.edge, rule.edge)));
    case skShortEdge:
        if (std::min(W, H) <= rule.edge && !rule.enlarge) return Scaled(own);
        if (H < W) return Scaled({Side(rule.edge, W, H), rule.edge});
        return Scaled({rule.edge, Side(rule.edge, H, W)});
    case skPercent:
        if (rule.percent >= 100 && !rule.enlarge) return Scaled(own);
        return Scaled({Side(W, rule.percent, 100), Side(H, rule.percent, 100)});
    case skMegapixels:
        if (static_cast<int64_t>(W) * H <= rule.pixels && !rule.enlarge) return Scaled(own);
        return Scaled(MegapixelScale(W, H, rule.pixels));
    }
    return Scaled(own);
}

}  // namespace velorin
