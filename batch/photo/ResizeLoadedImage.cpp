#include "batch/photo/ResizeLoadedImage.h"

#include "batch/photo/AutoOrient.h"
#include "batch/log/BatchMessages.h"
#include "batch/photo/FileCopy.h"
#include "batch/files/FileNameBytes.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/io/AtomicFile.h"
#include "imageio/jpeg/SrgbColour.h"
#include "imageio/metadata/ExifOrientation.h"
#include "imaging/ImageTurn.h"

#include <filesystem>
#include <system_error>

namespace velorin {

namespace {

// The size of the file at `path`, 0 when there is none.
int64_t FileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<int64_t>(size);
}

// The save's finished file handed to `renameLater` while the guard lives, when there is one.
class TKeepUnrenamed {
public:
    TKeepUnrenamed(TImageIO& io, std::unique_ptr<TAtomicFile>* renameLater) : io_(io)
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

// The metadata the options remove, taken out of the parameters; the segments left different from
// the file's for a copy to build anew, and whether anything was taken out at all.
TChangedSegments StripMetadata(TIOParams& params, const TRunOptions& o, bool copy)
{
    const TMetadataHeld before(params);
    const bool reachesCopies = !copy || o.extra.stripCopies;
    if (o.stripExif && reachesCopies) params.ClearExif();
    if (o.stripIptc && reachesCopies) params.ClearMetadata();
    TChangedSegments changed = o.extra.stripGps ? params.StripLocation() : TChangedSegments{};
    changed.others = changed.others || !(TMetadataHeld(params) == before);
    return changed;
}

// The job's quality, resolution and metadata options on the picture about to be saved.
void ApplySaveOptions(TIOParams& params, const TRunOptions& o)
{
    params.JpegQuality = o.quality;
    if (o.extra.progressive) params.JpegProgressive = true;  // otherwise the source's mode is kept
    params.JpegSubsampling = o.extra.chroma == cc444 ? 2 : 1;  // 1 (4:2:0) is the writer's default
    if (o.dpi72) params.SetResolution(72);
    StripMetadata(params, o, false);
}

// Saves the picture (or, with `turn`, the source turned losslessly) to the job's target; the
// finished file goes to `renameLater` instead of over the target when it is given.
TResizeResult SaveTarget(TWorkImage& work, const TFileJob& job, std::unique_ptr<TAtomicFile>* renameLater, int turn = 1,
                         TJpegSizeResult* limit = nullptr)
{
    {
        const TKeepUnrenamed keep(work.IO(), renameLater);
        const int64_t maxBytes = static_cast<int64_t>(job.options.extra.maxSizeKB) * 1000;
        if (turn == 1 && limit && maxBytes > 0) *limit = work.IO().SaveFileWithin(PathBytes(job.targetPath), maxBytes);
        else if (turn == 1) work.IO().SaveFile(PathBytes(job.targetPath));
        else if (!work.IO().SaveJpegTurnedLosslessly(PathBytes(job.sourcePath), PathBytes(job.targetPath), turn))
            return rrUnchanged;  // not turnable losslessly: nothing written
    }
    const bool written = renameLater ? *renameLater != nullptr : IsRegularFilePath(job.targetPath);
    return !work.IO().Aborted() && written ? rrSaved : rrSaveFailed;
}

// A photo that fits written again without the metadata the options take out of copies: a JPEG
// around its unchanged compressed picture, any other format by its own writer.
TResizeResult CopyStripped(TWorkImage& work, const TFileJob& job, const TChangedSegments& changed,
                           std::unique_ptr<TAtomicFile>* renameLater)
{
    const TIOParams& params = work.IO().IOParams();
    if (params.LastFileType != kTypeJpeg) return SaveTarget(work, job, renameLater) == rrSaved ? rrCopiedStripped : rrCopyFailed;
    TJpegCopyResult result;
    {
        const TKeepUnrenamed keep(work.IO(), renameLater);
        result = work.IO().SaveJpegCopy(PathBytes(job.sourcePath), PathBytes(job.targetPath), changed);
    }
    switch (result) {
    case TJpegCopyResult::Written:
        return !renameLater || *renameLater ? rrCopiedStripped : rrCopyFailed;
    case TJpegCopyResult::Unsafe: return rrCopyUnsafe;
    case TJpegCopyResult::WriteFailed: return rrCopyFailed;
    }
    return rrCopyFailed;
}

bool IsJpeg(const QString& path)
{
    const TFileFormatInfo* format = FindFormatByExtension(FileExtension(path.toStdString()));
    return format && format->TypeCode == kTypeJpeg;
}

// The size of a file a save left at the target or handed on, for the size limit's warning.
int64_t SavedSize(const TFileJob& job, const std::unique_ptr<TAtomicFile>* renameLater)
{
    return FileSize(renameLater && *renameLater ? (*renameLater)->TemporaryName() : PathBytes(job.targetPath));
}

// A picture that fits but is not upright: a JPEG turned without decoding where the library can do
// it perfectly, else the decoded picture turned and saved as any other. A file over the size limit
// is encoded again within it: a lossless turn keeps its size.
TResizeOutcome TurnFittingPicture(TWorkImage& work, const TFileJob& job, int turn, std::unique_ptr<TAtomicFile>* renameLater)
{
    TIOParams& params = work.IO().IOParams();
    TResizeOutcome outcome;
    outcome.size = TurnedSize(turn, params.ImageWidth, params.ImageHeight);
    outcome.rewrittenForSize = OverSizeLimit(job);
    MarkUpright(params, turn);
    ApplySaveOptions(params, job.options);
    if (!outcome.rewrittenForSize && params.LastFileType == kTypeJpeg && IsJpeg(job.targetPath)) {
        const TResizeResult lossless = SaveTarget(work, job, renameLater, turn);
        if (lossless != rrUnchanged) {
            outcome.fittingTurn = ftLossless;
            outcome.result = lossless;
            if (lossless == rrSaved) outcome.fileSize = SavedSize(job, renameLater);
            return outcome;
        }
    }
    outcome.fittingTurn = ftReencoded;
    if (!TurnUpright(work.Buffer(), turn)) return {rrSaveFailed, outcome.size, ftReencoded};
    outcome.result = SaveTarget(work, job, renameLater, 1, &outcome.limit);
    if (outcome.result == rrSaved) outcome.fileSize = SavedSize(job, renameLater);
    return outcome;
}

}  // namespace

bool OverSizeLimit(const TFileJob& job)
{
    const int64_t maxBytes = static_cast<int64_t>(job.options.extra.maxSizeKB) * 1000;
    if (maxBytes <= 0 || FileSize(PathBytes(job.sourcePath)) <= maxBytes) return false;
    return IsJpeg(job.targetPath);
}

TChangedSegments StripFromCopy(TIOParams& params, const TRunOptions& options)
{
    return StripMetadata(params, options, true);
}

bool CopyLosesMetadata(const TRunOptions& o) { return o.extra.stripCopies && (o.stripExif || o.stripIptc); }

TResizeOutcome ResizeLoadedImage(TWorkImage& work, const TFileJob& job, bool targetIsSource, TImageBuffer* scaled,
                                 int scaledTurn, std::unique_ptr<TAtomicFile>* renameLater)
{
    const TRunOptions& o = job.options;
    TIOParams& params = work.IO().IOParams();
    const int turn = scaled ? scaledTurn : RunTurn(o, params.ExifOrientation);
    const TSize upright = TurnedSize(turn, params.ImageWidth, params.ImageHeight);
    const int W = upright.w, H = upright.h;
    TResizeOutcome outcome;
    bool turned = turn == 1;
    if (W <= o.targetWidth && H <= o.targetHeight && !(turn == 1 && OverSizeLimit(job))) {
        if (turn != 1) return TurnFittingPicture(work, job, turn, renameLater);
        // A photo holding nothing the options take out is copied byte for byte as any other.
        const TChangedSegments changed = StripFromCopy(params, o);
        if (changed.Any()) return {CopyStripped(work, job, changed, renameLater)};
        // The size of what stands at the target, for the warning of a copy over the limit.
        outcome.fileSize = FileSize(PathBytes(job.sourcePath));
        if (targetIsSource) outcome.result = rrUnchanged;
        else outcome.result = CopyFileChecked(job.sourcePath, job.targetPath, renameLater) ? rrCopied : rrCopyFailed;
        return outcome;
    }
    if (W <= o.targetWidth && H <= o.targetHeight) {
        // A copy would break the size limit: the photo is encoded again at its own size.
        outcome.rewrittenForSize = true;
        outcome.size = {W, H};
    } else if (o.crop) {
        outcome.size = CropToTarget(W, H, o.targetWidth, o.targetHeight);
        if (turn == 1) work.Proc().ImageResize(outcome.size.w, outcome.size.h, haCenter, vaCenter, 255);
        else turned = CutUprightCentre(work.Buffer(), outcome.size, turn);
    } else {
        outcome.size = FitIntoTarget(W, H, o.targetWidth, o.targetHeight);
        // Resampled as stored to the turned box, then turned: the small picture is the one turned.
        const TSize stored = TurnedSize(turn, outcome.size);
        if (scaled) work.Buffer().Assign(*scaled);
        else if (stored.w > 0 && stored.h > 0) work.Proc().Resample(stored.w, stored.h, job.filter);
        if (!turned) turned = TurnUpright(work.Buffer(), turn);
    }
    if (!turned) {
        outcome.result = rrSaveFailed;
        return outcome;
    }
    if (turn != 1) MarkUpright(params, turn);
    // Converted after resampling: a quarter of the pixels or fewer for the same colours, as both
    // the source's curves and sRGB's are close enough to one another that averaging before or
    // after the conversion differs by less than the encoder's rounding. Before the strip options,
    // which may then remove the new profile as they would have removed the old one.
    if (o.extra.srgb) ConvertToSrgb(work.Buffer(), params);
    ApplySaveOptions(params, o);
    outcome.result = SaveTarget(work, job, renameLater, 1, &outcome.limit);
    if (outcome.result == rrSaved) outcome.fileSize = SavedSize(job, renameLater);
    return outcome;
}

QString SizeLimitNote(const TFileJob& job, const TResizeOutcome& outcome)
{
    if (job.options.extra.maxSizeKB <= 0 || outcome.limit.encodes == 0) return {};
    return TBatchMessages::SizeLimitNote(outcome.limit.quality, outcome.limit.thumbnailDropped);
}

QString SizeLimitWarning(const TFileJob& job, const TResizeOutcome& outcome)
{
    const int limitKB = job.options.extra.maxSizeKB;
    if (limitKB <= 0 || outcome.fileSize <= static_cast<int64_t>(limitKB) * 1000) return {};
    if (outcome.result == rrCopyFailed || outcome.result == rrSaveFailed) return {};
    return outcome.limit.encodes > 0
               ? TBatchMessages::FileOverSizeLimitAtFloor(job.name, outcome.limit.quality, outcome.fileSize, limitKB)
               : TBatchMessages::FileOverSizeLimit(job.name, outcome.fileSize, limitKB);
}

}  // namespace velorin
