#include "batch/ResizeLoadedImage.h"

#include <QFileInfo>

#include "batch/FileCopy.h"
#include "imageio/FileFormatRegistry.h"

namespace velorin {

namespace {

// The metadata the options remove, taken out of the parameters; the segments left different from
// the file's for a copy to build anew.
TChangedSegments StripMetadata(TIOParams& params, const TRunOptions& o, bool copy)
{
    const bool reachesCopies = !copy || o.extra.stripCopies;
    if (o.stripExif && reachesCopies) params.ClearExif();
    if (o.stripIptc && reachesCopies) params.ClearMetadata();
    return o.extra.stripGps ? params.StripLocation() : TChangedSegments{};
}

TResizeResult CopyStripped(TWorkImage& work, const TFileJob& job)
{
    TIOParams& params = work.IO().IOParams();
    const TChangedSegments changed = StripMetadata(params, job.options, true);
    if (params.LastFileType != kTypeJpeg) {
        work.IO().SaveFile(job.targetPath.toStdString());
        return !work.IO().Aborted() && QFileInfo(job.targetPath).isFile() ? rrCopiedStripped : rrCopyFailed;
    }
    switch (work.IO().SaveJpegCopy(job.sourcePath.toStdString(), job.targetPath.toStdString(), changed)) {
    case TJpegCopyResult::Written: return rrCopiedStripped;
    case TJpegCopyResult::Unsafe: return rrCopyUnsafe;
    case TJpegCopyResult::WriteFailed: return rrCopyFailed;
    }
    return rrCopyFailed;
}

}  // namespace

bool StripsCopies(const TRunOptions& o)
{
    return o.extra.stripGps || (o.extra.stripCopies && (o.stripExif || o.stripIptc));
}

TResizeOutcome ResizeLoadedImage(TWorkImage& work, const TFileJob& job, bool targetIsSource, TImageBuffer* scaled)
{
    const TRunOptions& o = job.options;
    TIOParams& params = work.IO().IOParams();
    const int W = params.ImageWidth, H = params.ImageHeight;
    if (W <= o.targetWidth && H <= o.targetHeight) {
        if (StripsCopies(o)) return {CopyStripped(work, job)};
        if (targetIsSource) return {rrUnchanged};
        return {CopyFileChecked(job.sourcePath, job.targetPath) ? rrCopied : rrCopyFailed};
    }
    TResizeOutcome outcome;
    if (o.crop) {
        outcome.size = CropToTarget(W, H, o.targetWidth, o.targetHeight);
        work.Proc().ImageResize(outcome.size.w, outcome.size.h, haCenter, vaCenter, 255);
    } else {
        outcome.size = FitIntoTarget(W, H, o.targetWidth, o.targetHeight);
        if (scaled) work.Buffer().Assign(*scaled);
        else if (outcome.size.w > 0 && outcome.size.h > 0) work.Proc().Resample(outcome.size.w, outcome.size.h, job.filter);
    }
    params.JpegQuality = o.quality;
    if (o.dpi72) params.SetResolution(72);
    StripMetadata(params, o, false);
    work.IO().SaveFile(job.targetPath.toStdString());
    outcome.result = !work.IO().Aborted() && QFileInfo(job.targetPath).isFile() ? rrSaved : rrSaveFailed;
    return outcome;
}

}  // namespace velorin
