#pragma once
// What travels with an image between the codecs and the program: size, resolution,
// codec options and metadata.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imageio/metadata/ExifTags.h"
#include "imageio/metadata/IptcInfoList.h"
#include "imageio/metadata/MarkerList.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

class TImageIO;

enum TJpegColorSpace : uint8_t { jcRGB = 0, jcGrayScale = 1, jcYCbCr = 2, jcCMYK = 3, jcYCbCrK = 4 };
enum TJpegDctMethod : uint8_t { jdmISLOW = 0, jdmIFAST = 1, jdmFLOAT = 2 };

// Process-wide default resolution, 300 dots per inch each.
extern int32_t DefaultHorizontalDpi;
extern int32_t DefaultVerticalDpi;

struct TIccProfile {
    std::vector<uint8_t> bytes;
};

// A source's JFIF header that gave only an aspect ratio (density unit 0), and the resolution the
// JPEG read settled on for that file: a save writes the ratio back while that resolution stands.
struct TJfifAspect {
    uint16_t x = 1, y = 1;
    int32_t horizontalDpi = 0, verticalDpi = 0;
};

// How the last JPEG save wrote the EXIF block: as built; built without its thumbnail, as the
// whole block did not fit one segment; or the source's block unchanged, as even that did not fit.
enum class TExifSaveOutcome : uint8_t { AsBuilt, WithoutThumbnail, SourceKept, WithoutMakerNote, Dropped };

// What else the last JPEG save left out of the source's EXIF values: entries no reader could read
// (of no TIFF type, or their value outside the block), and a maker note that would not have read
// back as its source where it was to stand. One warning each, once per file.
struct TExifSaveLosses {
    bool unreadableEntries = false;
    bool makerNote = false;
    bool Any() const { return unreadableEntries || makerNote; }
};

struct TColorEntry {
    uint8_t blue, green, red;
};

// Which parsed segments a change made differ from the file's own, so that a copy that keeps the
// file's other segments builds these anew.
struct TChangedSegments {
    bool exif = false;
    bool xmp = false;
    bool others = false;  // segments taken out of the list or other metadata cleared
    bool Any() const { return exif || xmp || others; }
};

// The EXIF tag members come from TExifTags; the few that other parts use by name stand here.
class TIOParams : public TExifTags {
public:
    explicit TIOParams(TImageIO* owner = nullptr);
    ~TIOParams();
    TIOParams(const TIOParams&) = delete;
    TIOParams& operator=(const TIOParams&) = delete;
    // Takes every value of `other` but the owner, the thumbnail and profile as copies of their own:
    // the parameters as a load left them, for a second save from the same load. `other` is only read.
    void CopyFrom(TIOParams& other);

    TImageIO* IO;
    int32_t BitsPerSample = 8;
    std::string LastFileName;
    int32_t SamplesPerPixel = 3;
    int32_t ImageWidth = 0;
    int32_t ImageHeight = 0;
    int32_t HorizontalDpi = 0;
    int32_t VerticalDpi = 0;
    int32_t LastFileType = 0;
    int32_t PageIndex = 0;
    int32_t PageCount = 0;
    int32_t SourceWidth = 0;
    int32_t SourceHeight = 0;
    int32_t TiffOrientation = 1;
    TJpegColorSpace JpegColorSpace = jcYCbCr;
    int32_t JpegQuality = 80;
    uint8_t JpegDctMethod = jdmISLOW;
    uint8_t JpegSubsampling = 1;
    bool JpegOptimalHuffman = false;
    int32_t JpegSmoothing = 0;
    bool JpegProgressive = false;
    // The WebP and AVIF writers' settings, beside JpegQuality: libwebp's quality (0..100,
    // WebpQualityFor maps a JPEG quality), AVIF's (0..100 onto libavif's quantizers,
    // AvifQualityFor) and libavif's speed (0 slowest .. 10 fastest).
    int32_t WebpQuality = 80;
    int32_t AvifQuality = 60;
    int32_t AvifSpeed = 8;
    uint8_t JpegScale = 1;
    TMarkerList JpegMarkers;
    int32_t JpegScaleUsed = 1;
    int32_t JpegWarningCount = 0;
    int32_t JpegWarningCode = 0;
    bool JpegPictureDamaged = false;  // the last read met damaged or missing picture data
    // Set by a HEIF or AVIF read: the picture had a PQ or HLG transfer and was mapped to an ordinary
    // one; the depth maps, auxiliary pictures and further pictures (a WebP's further frames too)
    // the read left out.
    bool HdrToneMapped = false;
    int32_t PicturesLeftOut = 0;
    // Set by a WebP or AVIF save: the IPTC records had no place in the file (no XMP packet that
    // holds them as its IPTC core).
    bool IptcNotKept = false;
    bool CommentNotKept = false;  // the last container save had no place for the JPEG comment
    // Cleared while a size search writes a WebP or AVIF without its EXIF thumbnail, which goes
    // before any quality does, as in a JPEG.
    bool ContainerExifThumbnail = true;
    bool JpegAutoOrient = false;
    bool JpegLoadExifThumbnail = false;
    std::optional<TJfifAspect> JfifAspect;
    TIptcInfoList IptcRecords;
    bool HasExifData = false;
    TExifSaveOutcome ExifSaveOutcome = TExifSaveOutcome::AsBuilt;
    TExifSaveLosses ExifSaveLosses;
    // Set when a change must reach the written EXIF (the location taken out, the orientation made
    // upright): a block too large to rebuild then never falls back to the source's own.
    bool ExifSourceMustNotStay = false;
    int32_t ExifOrientation = 0;
    std::unique_ptr<TImageBuffer> ExifThumbnail;
    double ExifXResolution = 0.0;
    double ExifYResolution = 0.0;
    int32_t ExifResolutionUnit = 0;
    std::string XmpPacket;
    // Set by the run that loads a photo to take its location out: the file holds a position after
    // its picture's scans (JpegTrailer.h), which only a photo written again leaves behind.
    bool TrailerHoldsLocation = false;
    bool NativePixelFormat = false;
    std::vector<TColorEntry> ColorMap;
    int32_t ColorMapCount = 0;
    std::unique_ptr<TIccProfile> EmbeddedIccProfile;

    void SetDefaults();
    void ClearMetadata();
    // What a JPEG read tells of its file (colour space, progressive, damage, warnings), which is no
    // fact of a photo of another format read after it.
    void ClearJpegFileFacts();
    void ClearExif();
    // Takes where the photo was taken out of the metadata: the GPS IFD, XMP's EXIF-schema GPS
    // properties (extended XMP parts that mention GPS leave the marker list), and the location
    // entries of maker notes whose layout holds them. Everything else stays.
    TChangedSegments StripLocation();
    void SetResolution(int32_t dpi);
    void SetHorizontalDpi(int32_t dpi);
    void SetVerticalDpi(int32_t dpi);
    void SetExifXResolution(double value);
    void SetExifYResolution(double value);
    void SetOrientation(int32_t value);
    void SetLoadThumbnail(bool on) { JpegLoadExifThumbnail = on; }
    void SetAutoOrient(bool on) { JpegAutoOrient = on; }
    void SetPageCount(int32_t n) { PageCount = n; }
    void SetPageIndex(int32_t n) { PageIndex = n; }
    TIccProfile& EnsureEmbeddedIccProfile();
    void FreeColorMap();
};

}  // namespace velorin
