#pragma once
// How one output's size is given: the window's box and its centre cut as ever, or the ways
// photographers name a size. OutputGeometry (batch/photo) turns it into pixels.
#include <cstdint>

namespace velorin {

enum TSizeKind : uint8_t {
    skBox,         // fit into width x height
    skCrop,        // cut the centre at full size ("Oříznout obraz")
    skFill,        // scale to cover width x height, then cut its centre
    skPad,         // fit, then extend to exactly width x height with padColour
    skLongEdge,    // the longer side becomes edge
    skShortEdge,   // the shorter side becomes edge
    skPercent,     // both sides times percent / 100
    skMegapixels,  // at most `pixels` pixels
};

struct TSizeRule {
    TSizeKind kind = skBox;
    int32_t width = 640, height = 480;  // skBox, skCrop, skFill, skPad
    int32_t edge = 0;                   // skLongEdge, skShortEdge
    int32_t percent = 0;                // skPercent
    int64_t pixels = 0;                 // skMegapixels
    uint32_t padColour = 0xFFFFFF;      // skPad, as 0xRRGGBB
    bool enlarge = false;               // a photo smaller than asked is scaled up instead of kept

    bool operator==(const TSizeRule&) const = default;
};

}  // namespace velorin
