/*
 * Builds an ICC profile with lcms2 from the colour primaries and transfer codes of an nclx box, so
 * colours described only by numbers can be handed on as a profile. The primaries select a row of
 * chromaticities, the transfer a tone curve, and the finished profile is returned as bytes. An
 * empty result means that no profile was made.
 */
#include "imageio/formats/heif/NclxProfile.h"

#include <lcms2.h>

#include <memory>

namespace velorin {

namespace {

struct Primaries {
    uint16_t code;
    const char* name;
    double rx, ry, gx, gy, bx, by, wx, wy;
};

constexpr double kD65x = 0.3127, kD65y = 0.3290;

const Primaries kPrimaries[] = {
    {1, "BT.709", 0.640, 0.330, 0.300, 0.600, 0.150, 0.060, kD65x, kD65y},
    {5, "BT.601 625", 0.640, 0.330, 0.290, 0.600, 0.150, 0.060, kD65x, kD65y},
    {6, "BT.601 525", 0.630, 0.340, 0.310, 0.595, 0.155, 0.070, kD65x, kD65y},
    {7, "SMPTE 240M", 0.630, 0.340, 0.310, 0.595, 0.155, 0.070, kD65x, kD65y},
    {9, "BT.2020", 0.708, 0.292, 0.170, 0.797, 0.131, 0.046, kD65x, kD65y},
    {11, "DCI-P3", 0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.314, 0.351},
    {12, "Display P3", 0.680, 0.320, 0.265, 0.690, 0.150, 0.060, kD65x, kD65y},
};

// Codes 1 and 2 are compared with primaries and transfers alike.
enum : uint16_t {
    kUnspecified = 2, kBt709 = 1, kGamma22 = 4, kGamma28 = 5, kBt601 = 6, kLinear = 8, kSrgb = 13,
    kBt2020Ten = 14, kBt2020Twelve = 15, kPq = 16, kHlg = 18
};

// Parametric curve type 4: Y = (aX + b)^g for X >= d, else cX.
cmsToneCurve* Curve(uint16_t transfer)
{
    switch (transfer) {
    case kBt709:
    case kBt601:
    case kBt2020Ten:
    case kBt2020Twelve: {
        // The two parts meet at a signal of 0.081, where the straight one gives 0.081 / 4.5 =
        // 0.018.
        const double p[5] = {1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081};
        return cmsBuildParametricToneCurve(nullptr, 4, p);
    }
    case kGamma22: return cmsBuildGamma(nullptr, 2.2);
    case kGamma28: return cmsBuildGamma(nullptr, 2.8);
    case kLinear: return cmsBuildGamma(nullptr, 1.0);
    // The sRGB curve, also taken for an unspecified transfer and for codes without a case of their
    // own.
    default: {
        const double p[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
        return cmsBuildParametricToneCurve(nullptr, 4, p);
    }
    }
}

struct CurveFree {
    void operator()(cmsToneCurve* c) const { cmsFreeToneCurve(c); }
};
struct ProfileFree {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
struct MluFree {
    void operator()(cmsMLU* m) const { cmsMLUfree(m); }
};

}  // namespace

std::vector<uint8_t> IccFromNclx(uint16_t primaries, uint16_t transfer)
{
    if (primaries == kUnspecified) primaries = kBt709;
    // BT.709 primaries with an sRGB or unspecified transfer get no profile.
    if (primaries == kBt709 && (transfer == kSrgb || transfer == kUnspecified)) return {};
    const Primaries* row = nullptr;
    for (const Primaries& p : kPrimaries)
        if (p.code == primaries) row = &p;
    if (!row) return {};
    const cmsCIExyY white = {row->wx, row->wy, 1.0};
    const cmsCIExyYTRIPLE xyY = {{row->rx, row->ry, 1.0}, {row->gx, row->gy, 1.0}, {row->bx, row->by, 1.0}};
    // SampleTable turns PQ and HLG into sRGB-encoded values, so the profile must describe that
    // curve and not the file's.
    const std::unique_ptr<cmsToneCurve, CurveFree> curve(Curve(transfer == kPq || transfer == kHlg ? static_cast<uint16_t>(kSrgb) : transfer));
    if (!curve) return {};
    cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
    const std::unique_ptr<void, ProfileFree> profile(cmsCreateRGBProfile(&white, &xyY, curves));
    if (!profile) return {};
    const std::unique_ptr<cmsMLU, MluFree> description(cmsMLUalloc(nullptr, 1));
    // Failing to set the name does not keep the profile from being returned.
    if (description && cmsMLUsetASCII(description.get(), "en", "US", row->name))
        cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, description.get());
    // The first call, without a buffer, only tells the size; the second writes the bytes.
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile.get(), nullptr, &size) || size == 0) return {};
    std::vector<uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size)) return {};
    bytes.resize(size);
    return bytes;
}

}  // namespace velorin
