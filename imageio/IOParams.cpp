#include "imageio/IOParams.h"

#include "imageio/ImageIO.h"
#include "imageio/metadata/ExifSignature.h"
#include "imageio/metadata/ExifStrayLocation.h"
#include "imageio/metadata/FlirGps.h"
#include "imageio/metadata/PhotoshopXmp.h"
#include "imageio/metadata/XmpLocation.h"
#include "imaging/ExactMath.h"

namespace velorin {

int32_t DefaultHorizontalDpi = 300;
int32_t DefaultVerticalDpi = 300;

TIOParams::TIOParams(TImageIO* owner) : IO(owner) { SetDefaults(); }
TIOParams::~TIOParams() = default;

void TIOParams::CopyFrom(TIOParams& other)
{
    if (&other == this) return;
    static_cast<TExifTags&>(*this) = other;
    BitsPerSample = other.BitsPerSample;
    LastFileName = other.LastFileName;
    SamplesPerPixel = other.SamplesPerPixel;
    ImageWidth = other.ImageWidth;
    ImageHeight = other.ImageHeight;
    HorizontalDpi = other.HorizontalDpi;
    VerticalDpi = other.VerticalDpi;
    LastFileType = other.LastFileType;
    PageIndex = other.PageIndex;
    PageCount = other.PageCount;
    SourceWidth = other.SourceWidth;
    SourceHeight = other.SourceHeight;
    TiffOrientation = other.TiffOrientation;
    JpegColorSpace = other.JpegColorSpace;
    JpegQuality = other.JpegQuality;
    JpegDctMethod = other.JpegDctMethod;
    JpegSubsampling = other.JpegSubsampling;
    JpegOptimalHuffman = other.JpegOptimalHuffman;
    JpegSmoothing = other.JpegSmoothing;
    JpegProgressive = other.JpegProgressive;
    WebpQuality = other.WebpQuality;
    AvifQuality = other.AvifQuality;
    AvifSpeed = other.AvifSpeed;
    JpegScale = other.JpegScale;
    JpegMarkers = other.JpegMarkers;
    JpegScaleUsed = other.JpegScaleUsed;
    JpegWarningCount = other.JpegWarningCount;
    JpegWarningCode = other.JpegWarningCode;
    JpegPictureDamaged = other.JpegPictureDamaged;
    HdrToneMapped = other.HdrToneMapped;
    PicturesLeftOut = other.PicturesLeftOut;
    IptcNotKept = other.IptcNotKept;
    CommentNotKept = other.CommentNotKept;
    JpegAutoOrient = other.JpegAutoOrient;
    JpegLoadExifThumbnail = other.JpegLoadExifThumbnail;
    JfifAspect = other.JfifAspect;
    IptcRecords = other.IptcRecords;
    HasExifData = other.HasExifData;
    ExifSaveOutcome = other.ExifSaveOutcome;
    ExifSaveLosses = other.ExifSaveLosses;
    ExifSourceMustNotStay = other.ExifSourceMustNotStay;
    ExifOrientation = other.ExifOrientation;
    ExifXResolution = other.ExifXResolution;
    ExifYResolution = other.ExifYResolution;
    ExifResolutionUnit = other.ExifResolutionUnit;
    XmpPacket = other.XmpPacket;
    TrailerHoldsLocation = other.TrailerHoldsLocation;
    NativePixelFormat = other.NativePixelFormat;
    ColorMap = other.ColorMap;
    ColorMapCount = other.ColorMapCount;
    ExifThumbnail.reset();
    if (other.ExifThumbnail) {
        ExifThumbnail = std::make_unique<TImageBuffer>();
        ExifThumbnail->Assign(*other.ExifThumbnail);
    }
    EmbeddedIccProfile.reset();
    if (other.EmbeddedIccProfile) EmbeddedIccProfile = std::make_unique<TIccProfile>(*other.EmbeddedIccProfile);
}

void TIOParams::SetDefaults()
{
    FreeColorMap();
    LastFileName.clear();
    LastFileType = 0;
    BitsPerSample = 8;
    SamplesPerPixel = 3;
    NativePixelFormat = false;
    if (IO) {
        TImageBuffer* image = IO->Buffer();
        if (image && image->Location() == slPlatformBitmap) {
            ImageWidth = image->Width();
            ImageHeight = image->Height();
        }
        SetHorizontalDpi(DefaultHorizontalDpi);
        SetVerticalDpi(DefaultVerticalDpi);
    }
    PageIndex = 0;
    PageCount = 0;
    JpegLoadExifThumbnail = false;
    JpegAutoOrient = false;
    SetOrientation(1);
    JpegColorSpace = jcYCbCr;
    JpegQuality = 80;
    JpegDctMethod = jdmISLOW;
    JpegSubsampling = 1;
    JpegOptimalHuffman = false;
    JpegSmoothing = 0;
    JpegProgressive = false;
    WebpQuality = 80;
    AvifQuality = 60;
    AvifSpeed = 8;
    HdrToneMapped = false;
    PicturesLeftOut = 0;
    IptcNotKept = false;
    CommentNotKept = false;
    JpegScale = 1;
    JpegMarkers.Clear();
    JfifAspect.reset();
    JpegScaleUsed = 1;
    SourceWidth = 0;
    SourceHeight = 0;
    IptcRecords.Clear();
    ClearExif();
    EmbeddedIccProfile.reset();
    XmpPacket.clear();
}

void TIOParams::ClearMetadata()
{
    HdrToneMapped = false;
    PicturesLeftOut = 0;
    IptcRecords.Clear();
    JpegMarkers.Clear();
    JfifAspect.reset();
    ClearExif();
    XmpPacket.clear();
    EmbeddedIccProfile.reset();
}

void TIOParams::ClearJpegFileFacts()
{
    JpegColorSpace = jcYCbCr;
    JpegProgressive = false;
    JpegPictureDamaged = false;
    JpegWarningCount = 0;
    JpegWarningCode = 0;
}

void TIOParams::ClearExif()
{
    HasExifData = false;
    ExifSaveOutcome = TExifSaveOutcome::AsBuilt;
    ExifSaveLosses = {};
    ExifSourceMustNotStay = false;
    ExifThumbnail.reset();
    ExifOrientation = 0;
    ExifXResolution = 0.0;
    ExifYResolution = 0.0;
    ExifResolutionUnit = 0;
    ResetExifTags();
    // Every EXIF segment: a second one is not read, but would carry its tags (GPS and all) along.
    for (int32_t i = 0; i < JpegMarkers.Count();) {
        if (JpegMarkers.Code(i) == 0xE1 && IsExifBlock(JpegMarkers.Data(i), JpegMarkers.Size(i))) JpegMarkers.Delete(i);
        else ++i;
    }
}

TChangedSegments TIOParams::StripLocation()
{
    TChangedSegments changed;
    const int32_t segments = JpegMarkers.Count();
    if (HasExifData) {
        const bool gps = ClearGpsTags();
        const bool makerNote = ExifMakerNote.RemoveLocationTags();
        const bool stray = RemoveStrayGpsPointers(ExifSourceIfds);
        const bool thumbnail = RemoveThumbnailLocation(ExifSourceIfds);
        changed.exif = gps || makerNote || stray || thumbnail;
        ExifSourceMustNotStay = ExifSourceMustNotStay || changed.exif;
    }
    changed.xmp = RemoveXmpLocation(XmpPacket);
    RemoveExtendedXmpWithLocation(JpegMarkers);
    const bool photoshop = RemovePhotoshopXmpLocation(JpegMarkers);
    const bool thermal = RemoveFlirGpsRecord(JpegMarkers);
    // Only the first EXIF segment is read and rebuilt; a second one would carry its GPS along.
    bool first = true;
    for (int32_t i = 0; i < JpegMarkers.Count();) {
        const bool exif = JpegMarkers.Code(i) == 0xE1 && IsExifBlock(JpegMarkers.Data(i), JpegMarkers.Size(i));
        if (exif && !first) {
            JpegMarkers.Delete(i);
            continue;
        }
        first = first && !exif;
        ++i;
    }
    changed.others = photoshop || thermal || TrailerHoldsLocation || JpegMarkers.Count() != segments;
    return changed;
}

void TIOParams::SetResolution(int32_t dpi)
{
    SetHorizontalDpi(dpi);
    SetVerticalDpi(dpi);
}

void TIOParams::SetHorizontalDpi(int32_t dpi)
{
    HorizontalDpi = dpi;
    ExifXResolution = dpi;
    if (IO) IO->PushResolutionToView();
}

void TIOParams::SetVerticalDpi(int32_t dpi)
{
    VerticalDpi = dpi;
    ExifYResolution = dpi;
    if (IO) IO->PushResolutionToView();
}

void TIOParams::SetExifXResolution(double value)
{
    SetHorizontalDpi(TruncToInt32(value));
    ExifXResolution = value;
}

void TIOParams::SetExifYResolution(double value)
{
    SetVerticalDpi(TruncToInt32(value));
    ExifYResolution = value;
}

void TIOParams::SetOrientation(int32_t value)
{
    TiffOrientation = value;
    ExifOrientation = value;
}

TIccProfile& TIOParams::EnsureEmbeddedIccProfile()
{
    if (!EmbeddedIccProfile) EmbeddedIccProfile = std::make_unique<TIccProfile>();
    return *EmbeddedIccProfile;
}

void TIOParams::FreeColorMap()
{
    ColorMap.clear();
    ColorMapCount = 0;
}

}  // namespace velorin
