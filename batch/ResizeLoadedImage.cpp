#include "batch/ResizeLoadedImage.h"

#include "batch/FileCopy.h"
#include "batch/FileNameBytes.h"
#include "imageio/io/AtomicFile.h"

namespace velorin {

namespace {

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

}  // namespace

TResizeOutcome ResizeLoadedImage(TWorkImage& work, const TFileJob& job, bool targetIsSource, TImageBuffer* scaled,
                                 std::unique_ptr<TAtomicFile>* renameLater)
{
    const TRunOptions& o = job.options;
    TIOParams& params = work.IO().IOParams();
    const int W = params.ImageWidth, H = params.ImageHeight;
    if (W <= o.targetWidth && H <= o.targetHeight) {
        if (targetIsSource) return {rrUnchanged};
        return {CopyFileChecked(job.sourcePath, job.targetPath, renameLater) ? rrCopied : rrCopyFailed};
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
    {
        const TKeepUnrenamed keep(work.IO(), renameLater);
        work.IO().SaveFile(PathBytes(job.targetPath));
    }
    const bool written = renameLater ? *renameLater != nullptr : IsRegularFilePath(job.targetPath);
    outcome.result = !work.IO().Aborted() && written ? rrSaved : rrSaveFailed;
    return outcome;
}

}  // namespace velorin
