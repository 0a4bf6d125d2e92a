#pragma once
// Colours described by an embedded ICC profile, brought to sRGB through lcms2, and the parameters
// then made to say sRGB.
#include <cstdint>
#include <vector>

#include "imageio/IOParams.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

enum TSrgbSource : uint8_t {
    ssNone,  // no profile, one lcms2 cannot read, or neither RGB nor CMYK: left alone
    ssSrgb,  // an RGB profile that converts every colour to itself: sRGB already
    ssRgb,   // any other RGB profile
    ssCmyk,  // a CMYK profile
};

// The transform from one profile to sRGB: perceptual where the profile has a perceptual table,
// relative colorimetric with black-point compensation elsewhere. Used by one thread at a time.
class TSrgbTransform {
public:
    explicit TSrgbTransform(const std::vector<uint8_t>& profile);
    ~TSrgbTransform();
    TSrgbTransform(const TSrgbTransform&) = delete;
    TSrgbTransform& operator=(const TSrgbTransform&) = delete;

    TSrgbSource Source() const { return source_; }
    bool Perceptual() const { return perceptual_; }
    // Blue-green-red pixels of an RGB source, in place.
    void ConvertBgr(uint8_t* bgr, int32_t count) const;
    // CMYK as the decoder gives an Adobe file's (255 = no ink) into blue-green-red.
    void CmykToBgr(const uint8_t* cmyk, uint8_t* bgr, int32_t count) const;

private:
    TSrgbSource source_ = ssNone;
    bool perceptual_ = false;
    void* transform_ = nullptr;  // cmsHTRANSFORM
};

// lcms2's sRGB profile as written in place of a converted photo's own (under 600 bytes).
const std::vector<uint8_t>& CompactSrgbProfile();

// With an embedded RGB profile other than sRGB, converts the picture's colours and the EXIF
// thumbnail's to sRGB; a CMYK picture is taken to be decoded already through its CMYK profile, or
// through the built-in one without such a profile (TJpegReadOptions::CmykThroughProfile), and is
// written as YCbCr. Either way the parameters then say sRGB: the profile's APP2 segments hold the
// compact sRGB profile, and a photo with EXIF gets colour space 1 and the interoperability index
// "R98". Returns false, having changed nothing, for an RGB photo without an RGB profile other
// than sRGB.
bool ConvertToSrgb(TImageBuffer& picture, TIOParams& params);

}  // namespace velorin
