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
