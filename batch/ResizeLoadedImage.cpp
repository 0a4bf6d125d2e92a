#include "batch/ResizeLoadedImage.h"

#include <QFileInfo>

#include "batch/BatchMessages.h"
#include "batch/FileCopy.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/jpeg/SrgbColour.h"

namespace velorin {

bool OverSizeLimit(const TFileJob& job)
{
    const int64_t maxBytes = static_cast<int64_t>(job.options.extra.maxSizeKB) * 1000;
    if (maxBytes <= 0 || QFileInfo(job.sourcePath).size() <= maxBytes) return false;
    const TFileFormatInfo* format = FindFormatByExtension(FileExtension(job.targetPath.toStdString()));
    return format && format->TypeCode == kTypeJpeg;
}

TResizeOutcome ResizeLoadedImage(TWorkImage& work, const TFileJob& job, bool targetIsSource, TImageBuffer* scaled)
{
    const TRunOptions& o = job.options;
    TIOParams& params = work.IO().IOParams();
    const int W = params.ImageWidth, H = params.ImageHeight;
    TResizeOutcome outcome;
    if (W <= o.targetWidth && H <= o.targetHeight) {
        if (!OverSizeLimit(job)) {
            // The size of what stands at the target, for the warning of a copy over the limit.
            outcome.fileSize = QFileInfo(job.sourcePath).size();
            if (targetIsSource) outcome.result = rrUnchanged;
            else outcome.result = CopyFileChecked(job.sourcePath, job.targetPath) ? rrCopied : rrCopyFailed;
            return outcome;
        }
        // A copy would break the size limit: the photo is encoded again at its own size.
        outcome.rewrittenForSize = true;
        outcome.size = {W, H};
    } else if (o.crop) {
        outcome.size = CropToTarget(W, H, o.targetWidth, o.targetHeight);
        work.Proc().ImageResize(outcome.size.w, outcome.size.h, haCenter, vaCenter, 255);
    } else {
        outcome.size = FitIntoTarget(W, H, o.targetWidth, o.targetHeight);
        if (scaled) work.Buffer().Assign(*scaled);
        else if (outcome.size.w > 0 && outcome.size.h > 0) work.Proc().Resample(outcome.size.w, outcome.size.h, job.filter);
    }
    // Converted after resampling: a quarter of the pixels or fewer for the same colours, as both
    // the source's curves and sRGB's are close enough to one another that averaging before or
    // after the conversion differs by less than the encoder's rounding. Before the strip options,
    // which may then remove the new profile as they would have removed the old one.
    if (o.extra.srgb) ConvertToSrgb(work.Buffer(), params);
    params.JpegQuality = o.quality;
    if (o.extra.progressive) params.JpegProgressive = true;  // otherwise the source's mode is kept
    params.JpegSubsampling = o.extra.chroma == cc444 ? 2 : 1;  // 1 (4:2:0) is the writer's default
    if (o.dpi72) params.SetResolution(72);
    if (o.stripExif) params.ClearExif();
    if (o.stripIptc) params.ClearMetadata();
    const int64_t maxBytes = static_cast<int64_t>(o.extra.maxSizeKB) * 1000;
    if (maxBytes > 0) outcome.limit = work.IO().SaveFileWithin(job.targetPath.toStdString(), maxBytes);
    else work.IO().SaveFile(job.targetPath.toStdString());
    const QFileInfo written(job.targetPath);
    outcome.result = !work.IO().Aborted() && written.isFile() ? rrSaved : rrSaveFailed;
    if (outcome.result == rrSaved) outcome.fileSize = written.size();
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
