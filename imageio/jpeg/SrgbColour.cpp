#include "imageio/jpeg/SrgbColour.h"

#include <lcms2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace velorin {

namespace {

const uint8_t kIccSignature[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};

struct Profile {
    cmsHPROFILE h;
    explicit Profile(cmsHPROFILE p) : h(p) {}
    ~Profile()
    {
        if (h) cmsCloseProfile(h);
    }
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;
};

// An RGB profile is sRGB when its colorimetric transform to sRGB leaves every colour of a 9-step
// grid within one level of itself. Judged by what the profile does rather than by its name, this
// takes every sRGB profile (version 2 or 4, curves as formulas or tables, any description) and no
// profile that would move a colour visibly.
bool ConvertsToItself(cmsHPROFILE rgb, cmsHPROFILE srgb)
{
    cmsHTRANSFORM identity =
        cmsCreateTransform(rgb, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    if (!identity) return false;
    constexpr int kSteps = 9;
    uint8_t in[kSteps * kSteps * kSteps * 3], out[sizeof(in)];
    size_t n = 0;
    for (int r = 0; r < kSteps; ++r)
        for (int g = 0; g < kSteps; ++g)
            for (int b = 0; b < kSteps; ++b) {
                in[n++] = static_cast<uint8_t>(std::min(255, r * 32));
                in[n++] = static_cast<uint8_t>(std::min(255, g * 32));
                in[n++] = static_cast<uint8_t>(std::min(255, b * 32));
            }
    cmsDoTransform(identity, in, out, kSteps * kSteps * kSteps);
    cmsDeleteTransform(identity);
    for (size_t i = 0; i < sizeof(in); ++i)
        if (std::abs(in[i] - out[i]) > 1) return false;
    return true;
}

bool IsIccSegment(const TMarkerList& markers, int32_t i)
{
    return markers.Code(i) == 0xE2 && markers.Size(i) >= sizeof(kIccSignature) &&
           std::memcmp(markers.Data(i), kIccSignature, sizeof(kIccSignature)) == 0;
}

// The profile's segments replaced by the sRGB profile's, in the place of the first of them.
void PutSrgbProfile(TIOParams& params)
{
    TMarkerList& markers = params.JpegMarkers;
    int32_t at = -1;
    for (int32_t i = 0; i < markers.Count();) {
        if (!IsIccSegment(markers, i)) {
            ++i;
        } else if (at < 0) {
            at = i++;
        } else {
            markers.Delete(i);
        }
    }
    // "ICC_PROFILE", a zero, the chunk's number and the count: one chunk, as the profile is small.
    const std::vector<uint8_t>& srgb = CompactSrgbProfile();
    std::vector<uint8_t> chunk(kIccSignature, kIccSignature + sizeof(kIccSignature));
    chunk.push_back(1);
    chunk.push_back(1);
    chunk.insert(chunk.end(), srgb.begin(), srgb.end());
    const auto size = static_cast<uint16_t>(chunk.size());
    if (at >= 0) markers.Replace(at, 0xE2, size, chunk.data());
    else markers.Add(0xE2, chunk.data(), size);
    params.EnsureEmbeddedIccProfile().bytes = srgb;
}

// EXIF's way of saying sRGB: colour space 1 and the DCF interoperability index "R98".
void SayExifSrgb(TIOParams& params)
{
    if (!params.HasExifData) return;
    params.ExifColorSpace = 1;
    params.ExifSourceMustNotStay = true;  // the source's block would still name its old colours
    TExifSourceIfds& source = params.ExifSourceIfds;
    const TExifEntry index{1, 2, 4, {'R', '9', '8', 0}};
    for (TExifEntry& e : source.interop)
        if (e.tag == 1) {
            e = index;
            return;
        }
    if (!source.hasInterop) source.interop.push_back({2, 7, 4, {'0', '1', '0', '0'}});
    source.interop.insert(source.interop.begin(), index);
    source.hasInterop = true;
}

void ConvertPicture(const TSrgbTransform& transform, TImageBuffer& picture)
{
    if (picture.IsEmpty() || picture.PixelFormat() != pf24RGB) return;
    for (int32_t y = 0; y < picture.Height(); ++y) transform.ConvertBgr(picture.Row(y), picture.Width());
}

}  // namespace

TSrgbTransform::TSrgbTransform(const std::vector<uint8_t>& profile)
{
    if (profile.empty()) return;
    const Profile source(cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
    const Profile srgb(cmsCreate_sRGBProfile());
    if (!source.h || !srgb.h) return;
    const cmsColorSpaceSignature space = cmsGetColorSpace(source.h);
    if (space != cmsSigRgbData && space != cmsSigCmykData) return;
    if (space == cmsSigRgbData && ConvertsToItself(source.h, srgb.h)) {
        source_ = ssSrgb;
        return;
    }
    perceptual_ = cmsIsCLUT(source.h, INTENT_PERCEPTUAL, LCMS_USED_AS_INPUT) != 0;
    const cmsUInt32Number intent = perceptual_ ? INTENT_PERCEPTUAL : INTENT_RELATIVE_COLORIMETRIC;
    const cmsUInt32Number flags = perceptual_ ? 0 : cmsFLAGS_BLACKPOINTCOMPENSATION;
    const cmsUInt32Number input = space == cmsSigRgbData ? TYPE_BGR_8 : TYPE_CMYK_8_REV;
    transform_ = cmsCreateTransform(source.h, input, srgb.h, TYPE_BGR_8, intent, flags);
    if (transform_) source_ = space == cmsSigRgbData ? ssRgb : ssCmyk;
}

TSrgbTransform::~TSrgbTransform()
{
    if (transform_) cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
}

void TSrgbTransform::ConvertBgr(uint8_t* bgr, int32_t count) const
{
    if (source_ != ssRgb || count <= 0) return;
    std::vector<uint8_t> out(static_cast<size_t>(count) * 3);
    cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), bgr, out.data(), static_cast<cmsUInt32Number>(count));
    std::memcpy(bgr, out.data(), out.size());
}

void TSrgbTransform::CmykToBgr(const uint8_t* cmyk, uint8_t* bgr, int32_t count) const
{
    if (source_ != ssCmyk || count <= 0) return;
    cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), cmyk, bgr, static_cast<cmsUInt32Number>(count));
}

const std::vector<uint8_t>& CompactSrgbProfile()
{
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> out;
        const Profile srgb(cmsCreate_sRGBProfile());
        cmsUInt32Number size = 0;
        if (!srgb.h || !cmsSaveProfileToMem(srgb.h, nullptr, &size)) return out;
        out.resize(size);
        if (!cmsSaveProfileToMem(srgb.h, out.data(), &size) || size < 36) {
            out.clear();
            return out;
        }
        // lcms2 stamps the profile with the moment it was made; a fixed date (2000-01-01 0:00:00)
        // keeps a converted photo's bytes the same from one run to the next.
        const uint8_t fixedDate[12] = {0x07, 0xd0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};
        std::memcpy(out.data() + 24, fixedDate, sizeof fixedDate);
        return out;
    }();
    return bytes;
}

bool ConvertToSrgb(TImageBuffer& picture, TIOParams& params)
{
    if (!params.EmbeddedIccProfile || CompactSrgbProfile().empty()) return false;
    const TSrgbTransform transform(params.EmbeddedIccProfile->bytes);
    const bool rgbPicture = params.JpegColorSpace == jcYCbCr || params.JpegColorSpace == jcRGB;
    const bool cmykPicture = params.JpegColorSpace == jcCMYK || params.JpegColorSpace == jcYCbCrK;
    if (transform.Source() == ssRgb && rgbPicture) {
        ConvertPicture(transform, picture);
        if (params.ExifThumbnail) ConvertPicture(transform, *params.ExifThumbnail);
    } else if (transform.Source() == ssCmyk && cmykPicture) {
        params.JpegColorSpace = jcYCbCr;
    } else {
        return false;
    }
    PutSrgbProfile(params);
    SayExifSrgb(params);
    return true;
}

}  // namespace velorin
