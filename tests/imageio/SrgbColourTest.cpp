#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "JpegTestUtil.h"
#include "imageio/ImageIO.h"
#include "imageio/jpeg/CmykColour.h"
#include "imageio/jpeg/SrgbColour.h"
#include "support/IccProfiles.h"

using namespace velorin;
using namespace velorin::test;

namespace {

std::vector<uint8_t> FixtureProfile(const std::string& name)
{
    TImageIO io;
    io.LoadFile(Fixture(name));
    const TIccProfile* icc = io.IOParams().EmbeddedIccProfile.get();
    return icc ? icc->bytes : std::vector<uint8_t>{};
}

bool HaveFixtures() { return std::filesystem::exists(Fixture("SOURCES.md")); }

std::vector<uint8_t> IccSegment(const std::vector<uint8_t>& profile)
{
    static const uint8_t kHead[14] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 1, 1};
    std::vector<uint8_t> payload(sizeof(kHead) + profile.size());
    std::memcpy(payload.data(), kHead, sizeof(kHead));
    if (!profile.empty()) std::memcpy(payload.data() + sizeof(kHead), profile.data(), profile.size());
    return payload;
}

int IccSegmentCount(const TMarkerList& markers)
{
    int n = 0;
    for (int32_t i = 0; i < markers.Count(); ++i)
        if (markers.Code(i) == 0xE2 && markers.Size(i) > 12 && std::memcmp(markers.Data(i), "ICC_PROFILE", 12) == 0) ++n;
    return n;
}

}  // namespace

TEST(SrgbColour, ProfilesAreKnownByWhatTheyDoToColours)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> profile;
        TSrgbSource expected;
    };
    cmsHPROFILE v2 = cmsCreate_sRGBProfile();
    cmsSetProfileVersion(v2, 2.1);
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    const std::vector<uint8_t> grey = SaveProfile(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    cmsFreeToneCurve(gamma);  // the profile holds a copy
    std::vector<Case> cases = {
        {"the compact profile written", CompactSrgbProfile(), ssSrgb},
        {"sRGB as version 2, curves as tables", SaveProfile(v2), ssSrgb},
        {"sRGB rebuilt from its primaries", MakeRgbProfile(kSrgbPrimaries, TCurve::Srgb), ssSrgb},
        {"sRGB primaries, gamma 2.2", MakeRgbProfile(kSrgbPrimaries, TCurve::Gamma22), ssRgb},
        {"Adobe RGB", MakeRgbProfile(kAdobeRgbPrimaries, TCurve::AdobeRgb), ssRgb},
        {"Display P3", MakeRgbProfile(kDisplayP3Primaries, TCurve::Srgb), ssRgb},
        {"ProPhoto", MakeRgbProfile(kProPhotoPrimaries, TCurve::Gamma18), ssRgb},
        {"the built-in CMYK profile", BuiltInCmykProfile(), ssCmyk},
        {"grey", grey, ssNone},
        {"Lab", SaveProfile(cmsCreateLab4Profile(nullptr)), ssNone},
        {"no profile", {}, ssNone},
        {"not a profile", std::vector<uint8_t>(600, 0x5A), ssNone},
    };
    if (HaveFixtures()) {
        cases.push_back({"a camera's sRGB IEC61966-2.1", FixtureProfile("xmp-iptc-icc-exif-mm.jpg"), ssSrgb});
        cases.push_back({"an editor's built-in sRGB", FixtureProfile("progressive-exif-xmp-icc-iptc.jpg"), ssSrgb});
        cases.push_back({"an embedded Adobe RGB (1998)", FixtureProfile("all-segments-kitchen-sink.jpg"), ssRgb});
        cases.push_back({"an embedded SWOP press profile", FixtureProfile("ycck-adobe-icc18.jpg"), ssCmyk});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TSrgbTransform(c.profile).Source(), c.expected);
    }
    EXPECT_LT(CompactSrgbProfile().size(), 600u);
}

// The profile written into converted photos carries no date of its making, so that a run gives
// the same bytes today as yesterday: its header's creation date is one fixed date.
TEST(SrgbColour, CompactProfileHasAFixedCreationDate)
{
    const std::vector<uint8_t>& profile = CompactSrgbProfile();
    ASSERT_GE(profile.size(), 128u);
    const std::vector<uint8_t> date(profile.begin() + 24, profile.begin() + 36);
    EXPECT_EQ(date, (std::vector<uint8_t>{0x07, 0xd0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0}));
    const TSrgbTransform reread(profile);
    EXPECT_EQ(reread.Source(), ssSrgb);
}

// An RGB photo's picture and thumbnail are converted; its profile segments become one holding the
// compact sRGB profile, and its EXIF says sRGB. sRGB already, or no profile, changes nothing.
TEST(SrgbColour, ConversionRewritesPictureProfileAndExif)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> profile;
        bool converted;
    };
    const Case cases[] = {
        {"Adobe RGB in two segments", MakeRgbProfile(kAdobeRgbPrimaries, TCurve::AdobeRgb), true},
        {"sRGB", MakeRgbProfile(kSrgbPrimaries, TCurve::Srgb), false},
        {"none", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TImageBuffer picture(4, 2, pf24RGB);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 4; ++x) {
                uint8_t* px = picture.Row(y) + 3 * x;
                px[0] = 30, px[1] = 200, px[2] = 60;  // blue, green, red
            }
        TIOParams params;
        params.HasExifData = true;
        params.ExifSourceIfds.present = params.ExifSourceIfds.hasExif = true;
        params.ExifThumbnail = std::make_unique<TImageBuffer>(2, 2, pf24RGB);
        std::memcpy(params.ExifThumbnail->Row(0), picture.Row(0), 6);
        std::memcpy(params.ExifThumbnail->Row(1), picture.Row(0), 6);
        if (!c.profile.empty()) {
            // Split in two, as large profiles are.
            const size_t half = c.profile.size() / 2;
            std::vector<uint8_t> first = IccSegment({c.profile.begin(), c.profile.begin() + half});
            std::vector<uint8_t> second = IccSegment({c.profile.begin() + half, c.profile.end()});
            first[13] = second[13] = 2;
            second[12] = 2;
            params.JpegMarkers.Add(0xE2, first.data(), static_cast<uint16_t>(first.size()));
            params.JpegMarkers.Add(0xE2, second.data(), static_cast<uint16_t>(second.size()));
            params.EnsureEmbeddedIccProfile().bytes = c.profile;
        }
        const int markersBefore = params.JpegMarkers.Count();
        EXPECT_EQ(ConvertToSrgb(picture, params), c.converted);
        const uint8_t* px = picture.Row(1) + 3;
        const uint8_t* thumb = params.ExifThumbnail->Row(1) + 3;
        if (!c.converted) {
            EXPECT_EQ(params.JpegMarkers.Count(), markersBefore);
            EXPECT_EQ(px[1], 200);
            EXPECT_EQ(params.ExifColorSpace, -1);
            continue;
        }
        // Adobe RGB's green is beyond sRGB's: the same numbers mean a more saturated colour.
        EXPECT_LT(px[2], 60);
        EXPECT_EQ(std::vector<uint8_t>(px, px + 3), std::vector<uint8_t>(thumb, thumb + 3));
        ASSERT_EQ(IccSegmentCount(params.JpegMarkers), 1);
        const int32_t at = params.JpegMarkers.IndexOf(0xE2);
        EXPECT_EQ(std::vector<uint8_t>(params.JpegMarkers.Data(at) + 14, params.JpegMarkers.Data(at) + params.JpegMarkers.Size(at)),
                  CompactSrgbProfile());
        EXPECT_EQ(params.EmbeddedIccProfile->bytes, CompactSrgbProfile());
        EXPECT_EQ(params.ExifColorSpace, 1);
        ASSERT_FALSE(params.ExifSourceIfds.interop.empty());
        EXPECT_EQ(params.ExifSourceIfds.interop[0].tag, 1);
        EXPECT_EQ(params.ExifSourceIfds.interop[0].value, (std::vector<uint8_t>{'R', '9', '8', 0}));
    }
}

// A CMYK photo with its own profile decodes through that profile: compared pixel by pixel with
// lcms2's own command-line tool fed the file's CMYK values.
TEST(SrgbColour, CmykPhotoDecodesThroughItsOwnProfileAsTransiccConvertsIt)
{
    if (!HaveFixtures()) GTEST_SKIP() << "no fixture photos";
    if (std::system("command -v transicc >/dev/null 2>&1") != 0) GTEST_SKIP() << "transicc (liblcms2-utils) missing";
    const std::string photo = Fixture("ycck-adobe-icc18.jpg");
    TImageIO converted, raw;
    converted.JpegCmykThroughProfile = true;
    converted.LoadFile(photo);
    raw.IOParams().NativePixelFormat = true;
    raw.LoadFile(photo);
    ASSERT_FALSE(converted.Aborted());
    ASSERT_EQ(raw.Buffer()->PixelFormat(), pfCMYK);
    const auto dir = std::filesystem::temp_directory_path() / ("srgb-cmyk-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    WriteFile((dir / "press.icc").string(), raw.IOParams().EmbeddedIccProfile->bytes);
    std::ostringstream values;
    std::vector<const uint8_t*> expectedAt;
    for (int32_t y = 0; y < raw.Buffer()->Height(); y += 37)
        for (int32_t x = 0; x < raw.Buffer()->Width(); x += 41) {
            const uint8_t* cmyk = raw.Buffer()->Row(y) + 4 * x;  // Adobe's inverted form: 255 is no ink
            for (int i = 0; i < 4; ++i) values << (255 - cmyk[i]) * 100.0 / 255 << (i < 3 ? " " : "\n");
            expectedAt.push_back(converted.Buffer()->Row(y) + 3 * x);
        }
    const std::string text = values.str();
    WriteFile((dir / "in.txt").string(), std::vector<uint8_t>(text.begin(), text.end()));
    const std::string command = "transicc -i " + (dir / "press.icc").string() + " -o '*sRGB' -t0 -n < " +
                                (dir / "in.txt").string() + " > " + (dir / "out.txt").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<uint8_t> printed = ReadFile((dir / "out.txt").string());
    std::istringstream out(std::string(printed.begin(), printed.end()));
    int worst = 0;
    for (const uint8_t* bgr : expectedAt) {
        double r, g, b;
        ASSERT_TRUE(out >> r >> g >> b);
        worst = std::max({worst, std::abs(bgr[2] - static_cast<int>(std::lround(r))),
                          std::abs(bgr[1] - static_cast<int>(std::lround(g))),
                          std::abs(bgr[0] - static_cast<int>(std::lround(b)))});
    }
    EXPECT_LE(worst, 2) << expectedAt.size() << " pixels";
    std::filesystem::remove_all(dir);
}
