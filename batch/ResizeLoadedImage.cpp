#include "batch/ResizeLoadedImage.h"

#include <QFileInfo>

#include "batch/FileCopy.h"

namespace velorin {

TResizeOutcome ResizeLoadedImage(TWorkImage& work, const TFileJob& job, bool targetIsSource, TImageBuffer* scaled)
{
    const TRunOptions& o = job.options;
    TIOParams& params = work.IO().IOParams();
    const int W = params.ImageWidth, H = params.ImageHeight;
    if (W <= o.targetWidth && H <= o.targetHeight) {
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
    if (o.stripExif) params.ClearExif();
    if (o.stripIptc) params.ClearMetadata();
    work.IO().SaveFile(job.targetPath.toStdString());
    outcome.result = !work.IO().Aborted() && QFileInfo(job.targetPath).isFile() ? rrSaved : rrSaveFailed;
    return outcome;
}

}  // namespace velorin
