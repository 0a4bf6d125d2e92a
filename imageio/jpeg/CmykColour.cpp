#include "imageio/jpeg/CmykColour.h"

#include <lcms2.h>
#include <zlib.h>

#include <algorithm>
#include <mutex>

#include "imageio/jpeg/cmykprofile/BuiltInCmykProfile.h"

namespace velorin {

namespace {

struct Transforms {
    cmsHTRANSFORM toRgb = nullptr;
    cmsHTRANSFORM toCmyk = nullptr;
};

const Transforms& ColourTransforms()
{
    static Transforms t;
    static std::once_flag once;
    std::call_once(once, [] {
        const std::vector<uint8_t>& icc = BuiltInCmykProfile();
        if (icc.empty()) return;
        cmsHPROFILE cmyk = cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size()));
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        if (cmyk && srgb) {
            t.toRgb = cmsCreateTransform(cmyk, TYPE_CMYK_16, srgb, TYPE_RGB_16, INTENT_PERCEPTUAL, 0);
            t.toCmyk = cmsCreateTransform(srgb, TYPE_RGB_16, cmyk, TYPE_CMYK_16, INTENT_PERCEPTUAL, 0);
            if (!t.toRgb || !t.toCmyk) {
                if (t.toRgb) cmsDeleteTransform(t.toRgb);
                if (t.toCmyk) cmsDeleteTransform(t.toCmyk);
                t.toRgb = t.toCmyk = nullptr;
            }
        }
        if (cmyk) cmsCloseProfile(cmyk);
        if (srgb) cmsCloseProfile(srgb);
    });
    return t;
}

}  // namespace

const std::vector<uint8_t>& BuiltInCmykProfile()
{
    static const std::vector<uint8_t> profile = [] {
        std::vector<uint8_t> out(kBuiltInCmykProfileSize);
        uLongf size = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &size, kBuiltInCmykProfileZ, kBuiltInCmykProfileZSize) != Z_OK ||
            size != kBuiltInCmykProfileSize)
            out.clear();
        return out;
    }();
    return profile;
}

bool ColorManagementAvailable() { return ColourTransforms().toRgb != nullptr; }

void CmykToBgrFormula(const uint8_t* cmyk, uint8_t* bgr, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* s = cmyk + 4 * i;
        uint8_t* d = bgr + 3 * i;
        d[2] = static_cast<uint8_t>(s[0] * s[3] / 255);
        d[1] = static_cast<uint8_t>(s[1] * s[3] / 255);
        d[0] = static_cast<uint8_t>(s[2] * s[3] / 255);
    }
}

void BgrToCmykFormula(const uint8_t* bgr, uint8_t* cmyk, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* s = bgr + 3 * i;
        const int r = s[2], g = s[1], b = s[0];
        int k = std::max({r, g, b});
        if (k == 0) k = 1;
        uint8_t* d = cmyk + 4 * i;
        d[0] = static_cast<uint8_t>(r * 255 / k);
        d[1] = static_cast<uint8_t>(g * 255 / k);
        d[2] = static_cast<uint8_t>(b * 255 / k);
        d[3] = static_cast<uint8_t>(k);
    }
}

void CmykToBgr(const uint8_t* cmyk, uint8_t* bgr, int32_t count)
{
    const Transforms& t = ColourTransforms();
    if (!t.toRgb) {
        CmykToBgrFormula(cmyk, bgr, count);
        return;
    }
    std::vector<uint16_t> in(static_cast<size_t>(count) * 4), out(static_cast<size_t>(count) * 3);
    for (int32_t i = 0; i < count * 4; ++i) in[i] = static_cast<uint16_t>((255 - cmyk[i]) * 257);
    cmsDoTransform(t.toRgb, in.data(), out.data(), static_cast<cmsUInt32Number>(count));
    for (int32_t i = 0; i < count; ++i) {
        bgr[3 * i] = static_cast<uint8_t>(out[3 * i + 2] >> 8);
        bgr[3 * i + 1] = static_cast<uint8_t>(out[3 * i + 1] >> 8);
        bgr[3 * i + 2] = static_cast<uint8_t>(out[3 * i] >> 8);
    }
}

void BgrToCmyk(const uint8_t* bgr, uint8_t* cmyk, int32_t count)
{
    const Transforms& t = ColourTransforms();
    if (!t.toCmyk) {
        BgrToCmykFormula(bgr, cmyk, count);
        return;
    }
    std::vector<uint16_t> in(static_cast<size_t>(count) * 3), out(static_cast<size_t>(count) * 4);
    for (int32_t i = 0; i < count; ++i) {
        in[3 * i] = static_cast<uint16_t>(bgr[3 * i + 2] * 257);
        in[3 * i + 1] = static_cast<uint16_t>(bgr[3 * i + 1] * 257);
        in[3 * i + 2] = static_cast<uint16_t>(bgr[3 * i] * 257);
    }
    cmsDoTransform(t.toCmyk, in.data(), out.data(), static_cast<cmsUInt32Number>(count));
    for (int32_t i = 0; i < count * 4; ++i) cmyk[i] = static_cast<uint8_t>(255 - (out[i] >> 8));
}

}  // namespace velorin
