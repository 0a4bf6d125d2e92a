#pragma once
// How one output's size is given: the window's box and its centre cut as ever, or the ways
// photographers name a size. OutputGeometry (batch/photo) turns it into pixels.
#include <cstdint>

namespace velorin {

enum TSizeMode : uint8_t {
    smBox,         // fit into width x height
    smCrop,        // cut the centre at full size ("Oříznout obraz")
    smFill,        // scale to cover width x height, then cut its centre
    smPad,         // fit, then extend to exactly width x height with padColour
    smLongEdge,    // the longer side becomes edge
    smShortEdge,   // the shorter side becomes edge
    smPercent,     // both sides times percent / 100
    smMegapixels,  // at most `pixels` pixels
};

struct TSizeRule {
    TSizeMode mode = smBox;
    int32_t width = 640, height = 480;  // smBox, smCrop, smFill, smPad
    int32_t edge = 0;                   // smLongEdge, smShortEdge
    int32_t percent = 0;                // smPercent
    int64_t pixels = 0;                 // smMegapixels
    uint32_t padColour = 0xFFFFFF;      // smPad, as 0xRRGGBB
    bool enlarge = false;               // a photo smaller than asked is scaled up instead of kept

    bool operator==(const TSizeRule&) const = default;
};

}  // namespace velorin
