#include "imageio/metadata/ExifTagTable.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace velorin {

namespace {

using T = TExifTags;
using enum TExifGroup;
using enum TExifWhen;

constexpr TExifText Text(std::string T::*m) { return {{m}}; }
constexpr TExifInEntry InEntry(std::string T::*m) { return {{m}}; }
constexpr TExifVersion Version(std::string T::*m) { return {{m}}; }
constexpr TExifWide Wide(std::u16string T::*m) { return {{m}}; }
constexpr TExifShort Short(int32_t T::*m, int32_t absent = -1) { return {{m}, absent}; }
constexpr TExifByteCode ByteCode(int32_t T::*m) { return {{m}}; }
constexpr TExifReal Real(double T::*m, double absent = -1) { return {{m}, absent, false}; }
constexpr TExifReal SignedReal(double T::*m, double absent) { return {{m}, absent, true}; }
template <size_t N>
constexpr TExifReals<N> Reals(std::array<double, N> T::*m) { return {{m}}; }

constexpr TExifTagDef kTags[] = {
    {270, Ifd0, NotAbsent, Text(&T::ExifImageDescription)},
    {305, Ifd0, NotAbsent, Text(&T::ExifSoftware)},
    {18246, Ifd0, ZeroOrMore, Short(&T::ExifRating)},
    {40091, Ifd0, NotAbsent, Wide(&T::ExifXpTitle)},
    {40092, Ifd0, NotAbsent, Wide(&T::ExifXpComment)},
    {40093, Ifd0, NotAbsent, Wide(&T::ExifXpAuthor)},
    {40094, Ifd0, NotAbsent, Wide(&T::ExifXpKeywords)},
    {40095, Ifd0, NotAbsent, Wide(&T::ExifXpSubject)},
    {315, Ifd0, NotAbsent, Text(&T::ExifArtist)},
    {271, Ifd0, NotAbsent, Text(&T::ExifMake)},
    {272, Ifd0, NotAbsent, Text(&T::ExifModel)},
    {306, Ifd0, NotAbsent, Text(&T::ExifDateTime)},
    {318, Ifd0, NotAbsent, Reals(&T::ExifWhitePoint)},
    {531, Ifd0, NotAbsentNorZero, Short(&T::ExifYCbCrPositioning)},
    {319, Ifd0, NotAbsent, Reals(&T::ExifPrimaryChromaticities)},
    {529, Ifd0, NotAbsent, Reals(&T::ExifYCbCrCoefficients)},
    {532, Ifd0, NotAbsent, Reals(&T::ExifReferenceBlackWhite)},
    {33432, Ifd0, NotAbsent, Text(&T::ExifCopyright)},

    {33434, Exif, Present, Real(&T::ExifExposureTime)},
    {33437, Exif, Present, Real(&T::ExifFNumber)},
    {34850, Exif, Present, Short(&T::ExifExposureProgram)},
    {34855, Exif, Always, TExifIsoSpeeds{{&T::ExifIsoSpeedRatings}}},
    {36864, Exif, Always, Version(&T::ExifVersion)},
    {36867, Exif, NotAbsent, Text(&T::ExifDateTimeOriginal)},
    {36868, Exif, NotAbsent, Text(&T::ExifDateTimeDigitized)},
    {37122, Exif, Present, Real(&T::ExifCompressedBitsPerPixel, 0)},
    {37377, Exif, Present, SignedReal(&T::ExifShutterSpeedValue, -1)},
    {37378, Exif, Present, Real(&T::ExifApertureValue)},
    {37379, Exif, Present, SignedReal(&T::ExifBrightnessValue, -1000)},
    {37380, Exif, Present, SignedReal(&T::ExifExposureBiasValue, -1000)},
    {37381, Exif, Present, Real(&T::ExifMaxApertureValue, -1000)},
    {37382, Exif, Present, Real(&T::ExifSubjectDistance)},
    {37383, Exif, Present, Short(&T::ExifMeteringMode)},
    {37384, Exif, Present, Short(&T::ExifLightSource)},
    {37385, Exif, Present, Short(&T::ExifFlash)},
    {37386, Exif, Present, Real(&T::ExifFocalLength)},
    {37520, Exif, NotAbsent, Text(&T::ExifSubsecTime)},
    {37521, Exif, NotAbsent, Text(&T::ExifSubsecTimeOriginal)},
    {37522, Exif, NotAbsent, Text(&T::ExifSubsecTimeDigitized)},
    {40960, Exif, NotAbsent, Version(&T::ExifFlashpixVersion)},
    {40961, Exif, Present, Short(&T::ExifColorSpace)},
    {40962, Exif, Present, Short(&T::ExifPixelXDimension, 0)},
    {40963, Exif, Present, Short(&T::ExifPixelYDimension, 0)},
    {40964, Exif, NotAbsent, Text(&T::ExifRelatedSoundFile)},
    {41486, Exif, Present, Real(&T::ExifFocalPlaneXResolution)},
    {41487, Exif, Present, Real(&T::ExifFocalPlaneYResolution)},
    {41488, Exif, Present, Short(&T::ExifFocalPlaneResolutionUnit)},
    {41493, Exif, Present, Real(&T::ExifExposureIndex)},
    {41495, Exif, Present, Short(&T::ExifSensingMethod)},
    {41728, Exif, Present, ByteCode(&T::ExifFileSource)},
    {41729, Exif, Present, ByteCode(&T::ExifSceneType)},
    {41986, Exif, Present, Short(&T::ExifExposureMode)},
    {41987, Exif, Present, Short(&T::ExifWhiteBalance)},
    {41988, Exif, Present, Real(&T::ExifDigitalZoomRatio)},
    {41989, Exif, Present, Short(&T::ExifFocalLengthIn35mmFilm)},
    {41990, Exif, Present, Short(&T::ExifSceneCaptureType)},
    {41991, Exif, Present, Short(&T::ExifGainControl)},
    {41992, Exif, Present, Short(&T::ExifContrast)},
    {41993, Exif, Present, Short(&T::ExifSaturation)},
    {41994, Exif, Present, Short(&T::ExifSharpness)},
    {41996, Exif, Present, Short(&T::ExifSubjectDistanceRange)},
    {42016, Exif, NotAbsent, Text(&T::ExifImageUniqueID)},

    {0, Gps, Always, TExifGpsVersion{{&T::ExifGpsVersionID}}},
    {1, Gps, Always, InEntry(&T::ExifGpsLatitudeRef)},
    {2, Gps, Always, Reals(&T::ExifGpsLatitude)},
    {3, Gps, Always, InEntry(&T::ExifGpsLongitudeRef)},
    {4, Gps, Always, Reals(&T::ExifGpsLongitude)},
    {5, Gps, Always, TExifGpsAltitudeRef{{&T::ExifGpsAltitudeRef}}},
    {6, Gps, Always, Real(&T::ExifGpsAltitude, 0)},
    {7, Gps, Always, Reals(&T::ExifGpsTimeStamp)},
    {8, Gps, NotAbsent, Text(&T::ExifGpsSatellites)},
    {9, Gps, Always, InEntry(&T::ExifGpsStatus)},
    {10, Gps, Always, InEntry(&T::ExifGpsMeasureMode)},
    {11, Gps, Always, Real(&T::ExifGpsDop, 0)},
    {12, Gps, Always, InEntry(&T::ExifGpsSpeedRef)},
    {13, Gps, Always, Real(&T::ExifGpsSpeed, 0)},
    {14, Gps, Always, InEntry(&T::ExifGpsTrackRef)},
    {15, Gps, Always, Real(&T::ExifGpsTrack, 0)},
    {16, Gps, Always, InEntry(&T::ExifGpsImgDirectionRef)},
    {17, Gps, Always, Real(&T::ExifGpsImgDirection, 0)},
    {18, Gps, NotAbsent, Text(&T::ExifGpsMapDatum)},
    {19, Gps, Always, InEntry(&T::ExifGpsDestLatitudeRef)},
    {20, Gps, Always, Reals(&T::ExifGpsDestLatitude)},
    {21, Gps, Always, InEntry(&T::ExifGpsDestLongitudeRef)},
    {22, Gps, Always, Reals(&T::ExifGpsDestLongitude)},
    {23, Gps, Always, InEntry(&T::ExifGpsDestBearingRef)},
    {24, Gps, Always, Real(&T::ExifGpsDestBearing, 0)},
    {25, Gps, Always, InEntry(&T::ExifGpsDestDistanceRef)},
    {26, Gps, Always, Real(&T::ExifGpsDestDistance, 0)},
    {29, Gps, NotAbsent, Text(&T::ExifGpsDateStamp)},
};

// The conditions on a number stand only with numbers; the present list holds only numbers.
constexpr bool WhenFitsKind(const TExifTagDef& d)
{
    const bool integer = std::holds_alternative<TExifShort>(d.kind);
    const bool number = integer || std::holds_alternative<TExifByteCode>(d.kind) || std::holds_alternative<TExifReal>(d.kind);
    if (d.when == NotAbsentNorZero || d.when == ZeroOrMore) return integer;
    return d.when != Present || number;
}
static_assert(std::all_of(std::begin(kTags), std::end(kTags), WhenFitsKind));

bool Absent(const std::string& v) { return v.empty(); }
bool Absent(const std::u16string& v) { return v.empty(); }
template <size_t N>
bool Absent(const std::array<double, N>& v)
{
    return std::all_of(v.begin(), v.end(), [](double x) { return x == -1; });
}
bool Absent(const std::array<int32_t, 2>& v) { return v[0] == 0 && v[1] == 0; }

template <class Kind>
bool IsAbsent(const Kind& k, const TExifTags& tags)
{
    if constexpr (requires { k.absent; }) return k.Of(tags) == k.absent;
    else return Absent(k.Of(tags));
}

}  // namespace

std::span<const TExifTagDef> ExifTagTable() { return kTags; }

bool ShouldWrite(const TExifTagDef& def, const TExifTags& tags)
{
    return std::visit(
        [&](const auto& k) {
            if (def.when == Always) return true;
            if constexpr (std::is_same_v<std::decay_t<decltype(k)>, TExifShort>) {
                const int32_t v = k.Of(tags);
                if (def.when == NotAbsentNorZero) return v != k.absent && v != 0;
                if (def.when == ZeroOrMore) return v >= 0;
            }
            return !IsAbsent(k, tags);
        },
        def.kind);
}

bool SameMember(const TExifTagDef& def, const TExifTags& a, const TExifTags& b)
{
    return std::visit([&](const auto& k) { return k.Of(a) == k.Of(b); }, def.kind);
}

std::vector<uint16_t> TExifTags::ExifPresentTags() const
{
    std::vector<uint16_t> tags;
    for (const TExifTagDef& d : kTags)
        if (d.when == Present && ShouldWrite(d, *this)) tags.push_back(d.tag);
    return tags;
}

void TExifTags::ResetExifTags() { *this = TExifTags{}; }

bool TExifTags::ClearGpsTags()
{
    static const TExifTags absent;
    bool had = ExifSourceIfds.hasGps || !ExifSourceIfds.gps.empty();
    for (const TExifTagDef& d : kTags) {
        if (d.group != Gps) continue;
        had = had || !SameMember(d, *this, absent);
        std::visit([&](const auto& k) { k.Of(*this) = k.Of(absent); }, d.kind);
    }
    ExifSourceIfds.gps.clear();
    ExifSourceIfds.hasGps = false;
    return had;
}

}  // namespace velorin
