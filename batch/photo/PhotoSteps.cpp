#include "batch/photo/PhotoSteps.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "batch/photo/AutoOrient.h"
#include "imageio/BuiltInCodecs.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/io/AtomicFile.h"
#include "imageio/jpeg/SrgbColour.h"
#include "imageio/metadata/ExifOrientation.h"
#include "imaging/AlphaColour.h"
#include "imaging/CentredCanvas.h"
#include "imaging/ImageTurn.h"
#include "imaging/Sharpen.h"

namespace velorin {

namespace {

// The save's finished file handed to `renameLater` while the guard lives, when there is one.
class TKeepUnrenamed {
public:
    TKeepUnrenamed(TImageIO& io, TRenameLater renameLater) : io_(io)
    {
        if (renameLater) io_.KeepUnrenamed = [renameLater](std::unique_ptr<TAtomicFile> f) { *renameLater = std::move(f); };
    }
    ~TKeepUnrenamed() { io_.KeepUnrenamed = nullptr; }
    TKeepUnrenamed(const TKeepUnrenamed&) = delete;
    TKeepUnrenamed& operator=(const TKeepUnrenamed&) = delete;

private:
    TImageIO& io_;
};

// What metadata the parameters hold, to tell whether the options took any out.
struct TMetadataHeld {
    explicit TMetadataHeld(const TIOParams& p)
        : segments(p.JpegMarkers.Count()), iptc(p.IptcRecords.Count()), exif(p.HasExifData), xmp(!p.XmpPacket.empty()),
          icc(p.EmbeddedIccProfile != nullptr)
    {
    }
    bool operator==(const TMetadataHeld&) const = default;
    int32_t segments, iptc;
    bool exif, xmp, icc;
};

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A step's file is there: handed on, or standing at its target.
bool Written(TImageIO& io, const std::string& target, TRenameLater renameLater)
{
    return !io.Aborted() && (renameLater ? *renameLater != nullptr : IsRegularFile(target));
}

}  // namespace

TChangedSegments StripMetadata(TIOParams& params, const TMetadataStrip& strip)
{
    const TMetadataHeld before(params);
    if (strip.exif) params.ClearExif();
    if (strip.iptc) params.ClearMetadata();
    TChangedSegments changed = strip.location ? params.StripLocation() : TChangedSegments{};
    changed.others = changed.others || !(TMetadataHeld(params) == before);
    return changed;
}

namespace {

// Resampled as stored to the upright size turned back (or replaced by `scaled`), and sharpened
// when the plan says so; a side of 0 leaves the picture as it is.
void ResampleStoredWay(TWorkImage& work, const TOutputPlan& out, TSize upright, TImageBuffer* scaled, TResampleFilter filter)
{
    const TSize stored = StoredWay(out, upright);
    if (scaled) {
        // Taken over, not copied: nothing reads it after this. An alpha channel stays with its
        // buffer in an exchange, so a picture with one is copied.
        if (scaled->HasAlphaChannel() || work.Buffer().HasAlphaChannel()) work.Buffer().Assign(*scaled);
        else work.Buffer().ExchangePixels(*scaled);
    } else if (stored.w > 0 && stored.h > 0) {
        // The unseen colour of clear pixels leaves no fringe on the visible ones beside them.
        ResampleWeightedByAlpha(work.Proc(), stored.w, stored.h, filter);
    } else {
        return;
    }
    if (out.sharpen > 0) Sharpen(work.Buffer(), out.sharpen);
}

// The centre cut of the upright picture: cut out of the stored one before the small part is turned.
bool CutCentre(TWorkImage& work, const TOutputPlan& out)
{
    if (out.turn != 1) return CutUprightCentre(work.Buffer(), out.size, out.turn);
    const TSize stored = StoredWay(out, out.size);
    work.Proc().ImageResize(stored.w, stored.h, haCenter, vaCenter, 255);
    return true;
}

}  // namespace

void FitAlphaTo(TImageBuffer& picture, int32_t typeCode)
{
    if (!WriterKeepsAlpha(typeCode)) LayOverWhite(picture);
}

bool ShapePicture(TWorkImage& work, const TOutputPlan& out, TImageBuffer* scaled, TResampleFilter filter)
{
    FitAlphaTo(work.Buffer(), out.typeCode);
    switch (out.mode) {
    case smKeep: break;
    case smCrop: return CutCentre(work, out);
    case smFit:
        // Resampled as stored to the turned box, then turned: the small picture is the one turned.
        ResampleStoredWay(work, out, out.size, scaled, filter);
        break;
    case smFill:
        ResampleStoredWay(work, out, out.scaled, scaled, filter);
        return CutCentre(work, out);
    case smPad: {
        // A photo smaller than the box keeps its pixels and is only extended.
        if (scaled || !(StoredWay(out, out.scaled) == TSize{work.Buffer().Width(), work.Buffer().Height()}))
            ResampleStoredWay(work, out, out.scaled, scaled, filter);
        // Turned before the canvas grows: fewer pixels to turn.
        if (out.turn != 1 && !TurnUpright(work.Buffer(), out.turn)) return false;
        const TSize canvas = out.turn != 1 ? out.size : StoredWay(out, out.size);
        CentredCanvas(work.Buffer(), canvas.w, canvas.h, out.padColour);
        return true;
    }
    }
    return out.turn == 1 || TurnUpright(work.Buffer(), out.turn);
}

void PrepareOutput(TWorkImage& work, const TOutputPlan& out)
{
    TIOParams& params = work.IO().IOParams();
    if (out.turn != 1) MarkUpright(params, out.turn);
    if (out.srgb) ConvertToSrgb(work.Buffer(), params);
    if (out.dpi > 0) params.SetResolution(out.dpi);
    StripMetadata(params, out.strip);
}

TResizeResult SaveOutput(TWorkImage& work, const TOutputPlan& out, TRenameLater renameLater, TJpegSizeResult& limit)
{
    {
        const TKeepUnrenamed keep(work.IO(), renameLater);
        if (out.searchQuality) limit = work.IO().SaveFileWithin(out.targetPath, out.typeCode, out.encoder, out.maxBytes);
        else work.IO().SaveFileAs(out.targetPath, out.typeCode, out.encoder);
    }
    return Written(work.IO(), out.targetPath, renameLater) ? rrSaved : rrSaveFailed;
}

TResizeResult TurnLosslessly(TWorkImage& work, const std::string& source, const TOutputPlan& out, TRenameLater renameLater)
{
    {
        const TKeepUnrenamed keep(work.IO(), renameLater);
        // Written with the settings a save would take (progressive when a save would be).
        ApplyEncoderSettings(work.IO().IOParams(), out.typeCode, out.encoder);
        if (!work.IO().SaveJpegTurnedLosslessly(source, out.targetPath, out.turn)) return rrUnchanged;
    }
    return Written(work.IO(), out.targetPath, renameLater) ? rrSaved : rrSaveFailed;
}

TResizeResult CopyStripped(TWorkImage& work, const std::string& source, const std::string& target,
                           const TChangedSegments& changed, TRenameLater renameLater)
{
    const TKeepUnrenamed keep(work.IO(), renameLater);
    if (work.IO().IOParams().LastFileType != kTypeJpeg) {
        work.IO().SaveFile(target);
        return Written(work.IO(), target, renameLater) ? rrCopiedStripped : rrCopyFailed;
    }
    switch (work.IO().SaveJpegCopy(source, target, changed)) {
    case TJpegCopyResult::Written: return !renameLater || *renameLater ? rrCopiedStripped : rrCopyFailed;
    case TJpegCopyResult::Unsafe: return rrCopyUnsafe;
    case TJpegCopyResult::WriteFailed: return rrCopyFailed;
    }
    return rrCopyFailed;
}

int64_t FileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<int64_t>(size);
}

int64_t WrittenSize(const std::string& target, TRenameLater renameLater)
{
    return FileSize(renameLater && *renameLater ? (*renameLater)->TemporaryName() : target);
}

}  // namespace velorin
