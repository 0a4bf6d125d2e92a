#pragma once
// The EXIF tag members of the I/O parameters, each at its absent value until a block is parsed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "imageio/io/ByteView.h"
#include "imageio/metadata/MakerNote.h"

namespace velorin {

// One entry of a parsed IFD as the file held it: the value's bytes in the block's byte order.
struct TExifEntry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    std::vector<uint8_t> value;
    bool operator==(const TExifEntry&) const = default;
};

// What the parsed block held, so that what the program did not change is written back as it was:
// every entry of its IFDs, its byte order, and its thumbnail's bytes.
struct TExifSourceIfds {
    bool present = false;
    ByteOrder order = ByteOrder::Little;
    std::vector<TExifEntry> ifd0, exif, gps, interop, ifd1;
    bool hasExif = false, hasGps = false, hasInterop = false, hasIfd1 = false;
    // Entries left out as no reader could read them: of no TIFF type, or their value outside the block.
    uint32_t unreadableEntries = 0;
    // The thumbnail's data: the JPEG stream of tag 513, or the strips of tag 273, in order.
    std::vector<std::vector<uint8_t>> thumbnailChunks;
    // The decoded thumbnail (upright) as the parse left it, and the orientation it was read with:
    // while both still hold, the source's thumbnail bytes are the thumbnail.
    uint64_t thumbnailChecksum = 0;
    int32_t orientation = 0;
};

struct TExifTags {
    // IFD0
    std::string ExifImageDescription, ExifMake, ExifModel, ExifSoftware, ExifDateTime, ExifArtist, ExifCopyright;
    std::array<double, 2> ExifWhitePoint{-1, -1};
    std::array<double, 6> ExifPrimaryChromaticities{-1, -1, -1, -1, -1, -1};
    std::array<double, 3> ExifYCbCrCoefficients{-1, -1, -1};
    int32_t ExifYCbCrPositioning = -1;
    std::array<double, 6> ExifReferenceBlackWhite{-1, -1, -1, -1, -1, -1};
    int32_t ExifRating = -1;
    std::u16string ExifXpTitle, ExifXpComment, ExifXpAuthor, ExifXpKeywords, ExifXpSubject;
    // Exif IFD
    double ExifExposureTime = -1, ExifFNumber = -1;
    int32_t ExifExposureProgram = -1;
    std::array<int32_t, 2> ExifIsoSpeedRatings{0, 0};
    std::string ExifVersion, ExifDateTimeOriginal, ExifDateTimeDigitized;
    double ExifCompressedBitsPerPixel = 0, ExifShutterSpeedValue = -1, ExifApertureValue = -1;
    double ExifBrightnessValue = -1000, ExifExposureBiasValue = -1000, ExifMaxApertureValue = -1000;
    double ExifSubjectDistance = -1;
    int32_t ExifMeteringMode = -1, ExifLightSource = -1, ExifFlash = -1;
    double ExifFocalLength = -1;
    TTagsHandler ExifMakerNote;
    std::string ExifUserCommentCode;
    std::u16string ExifUserComment;
    std::string ExifSubsecTime, ExifSubsecTimeOriginal, ExifSubsecTimeDigitized, ExifFlashpixVersion;
    int32_t ExifColorSpace = -1, ExifPixelXDimension = 0, ExifPixelYDimension = 0;
    std::string ExifRelatedSoundFile;
    double ExifFocalPlaneXResolution = -1, ExifFocalPlaneYResolution = -1;
    int32_t ExifFocalPlaneResolutionUnit = -1;
    double ExifExposureIndex = -1;
    int32_t ExifSensingMethod = -1, ExifFileSource = -1, ExifSceneType = -1, ExifExposureMode = -1,
            ExifWhiteBalance = -1;
    double ExifDigitalZoomRatio = -1;
    int32_t ExifFocalLengthIn35mmFilm = -1, ExifSceneCaptureType = -1, ExifGainControl = -1, ExifContrast = -1,
            ExifSaturation = -1, ExifSharpness = -1, ExifSubjectDistanceRange = -1;
    std::string ExifImageUniqueID;
    // GPS IFD
    std::string ExifGpsVersionID, ExifGpsLatitudeRef, ExifGpsLongitudeRef, ExifGpsAltitudeRef, ExifGpsSatellites,
        ExifGpsStatus, ExifGpsMeasureMode, ExifGpsSpeedRef, ExifGpsTrackRef, ExifGpsImgDirectionRef, ExifGpsMapDatum,
        ExifGpsDestLatitudeRef, ExifGpsDestLongitudeRef, ExifGpsDestBearingRef, ExifGpsDestDistanceRef,
        ExifGpsDateStamp;
    std::array<double, 3> ExifGpsLatitude{0, 0, 0}, ExifGpsLongitude{0, 0, 0}, ExifGpsTimeStamp{0, 0, 0},
        ExifGpsDestLatitude{0, 0, 0}, ExifGpsDestLongitude{0, 0, 0};
    double ExifGpsAltitude = 0, ExifGpsDop = 0, ExifGpsSpeed = 0, ExifGpsTrack = 0, ExifGpsImgDirection = 0,
           ExifGpsDestBearing = 0, ExifGpsDestDistance = 0;

    TExifSourceIfds ExifSourceIfds;

    // Tags of the "present" kind whose member differs from its absent value, in table order.
    std::vector<uint16_t> ExifPresentTags() const;
    void ResetExifTags();
    // Leaves out the GPS IFD: its members back at their absent values and the source's entries
    // forgotten, so no build writes it. True when there was anything of it.
    bool ClearGpsTags();
};

}  // namespace velorin
