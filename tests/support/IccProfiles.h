#pragma once
// RGB ICC profiles made from primaries by lcms2, for the colour tests.
#include <lcms2.h>

#include <cstdint>
#include <vector>

namespace velorin::test {

enum class TCurve { Srgb, Gamma22, AdobeRgb, Gamma18 };

struct TPrimaries {
    double white[2], red[2], green[2], blue[2];  // CIE xy
};

inline constexpr TPrimaries kSrgbPrimaries{{0.3127, 0.3290}, {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};
inline constexpr TPrimaries kAdobeRgbPrimaries{{0.3127, 0.3290}, {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}};
inline constexpr TPrimaries kDisplayP3Primaries{{0.3127, 0.3290}, {0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}};
inline constexpr TPrimaries kProPhotoPrimaries{{0.3457, 0.3585}, {0.7347, 0.2653}, {0.1596, 0.8404}, {0.0366, 0.0001}};

inline std::vector<uint8_t> SaveProfile(cmsHPROFILE profile)
{
    std::vector<uint8_t> bytes;
    cmsUInt32Number size = 0;
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size)) {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) bytes.clear();
    }
    if (profile) cmsCloseProfile(profile);
    return bytes;
}

inline std::vector<uint8_t> MakeRgbProfile(const TPrimaries& p, TCurve curve)
{
    cmsToneCurve* c = nullptr;
    if (curve == TCurve::Srgb) {
        const cmsFloat64Number params[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
        c = cmsBuildParametricToneCurve(nullptr, 4, params);
    } else {
        c = cmsBuildGamma(nullptr, curve == TCurve::Gamma22 ? 2.2 : curve == TCurve::AdobeRgb ? 563.0 / 256 : 1.8);
    }
    const cmsCIExyY white{p.white[0], p.white[1], 1.0};
    const cmsCIExyYTRIPLE primaries{{p.red[0], p.red[1], 1.0}, {p.green[0], p.green[1], 1.0}, {p.blue[0], p.blue[1], 1.0}};
    cmsToneCurve* curves[3] = {c, c, c};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(c);
    return SaveProfile(profile);
}

}  // namespace velorin::test
