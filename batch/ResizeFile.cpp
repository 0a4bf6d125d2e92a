#include "batch/ResizeFile.h"

#include "batch/BatchMessages.h"
#include "batch/FileIdentity.h"
#include "batch/FileTurn.h"
#include "batch/ResizeLoadedImage.h"
#include "batch/SizeRules.h"
#include "imaging/ForwardResample.h"

namespace velorin {

namespace {

// A JPEG is resampled while it is decoded, so the whole photo never sits in memory; crops, other
// formats and the engines that need the whole picture take the decoded picture. The consumer stays
// with the work image only for the length of one load. The size comes from the stored picture, also
// when the decoder hands over a reduced one (the command line's fast decode).
class TResampleWhileLoading {
public:
    TResampleWhileLoading(const TFileJob& job, TImageIO& io) : io_(io)
    {
        if (job.options.crop) return;
        io_.JpegRowConsumer = [this, &job](int32_t w, int32_t h, const TRowSource& rowAt) {
            const int32_t W = io_.IOParams().ImageWidth, H = io_.IOParams().ImageHeight;
            if (W <= job.options.targetWidth && H <= job.options.targetHeight) return false;  // copied, not resized
            const TSize size = FitIntoTarget(W, H, job.options.targetWidth, job.options.targetHeight);
            if (size.w <= 0 || size.h <= 0 || !result_.Allocate(size.w, size.h, pf24RGB)) return false;
            done_ = ResampleForward(w, h, rowAt, result_, job.filter);
            return done_;
        };
    }
    ~TResampleWhileLoading() { io_.JpegRowConsumer = nullptr; }
    TResampleWhileLoading(const TResampleWhileLoading&) = delete;
    TResampleWhileLoading& operator=(const TResampleWhileLoading&) = delete;

    // True when the load left the resampled picture here instead of the photo in the work image.
    bool Done() const { return done_; }
    TImageBuffer& Result() { return result_; }

private:
    TImageIO& io_;
    TImageBuffer result_;
    bool done_ = false;
};

void LogSizeWarning(const TFileJob& job, const TResizeOutcome& outcome, const TLogSink& log)
{
    const QString warning = SizeLimitWarning(job, outcome);
    if (!warning.isEmpty()) log(warning, Warning);
}

// The written file's line, with what the size limit adds, and its warning.
void LogSaved(const TFileJob& job, const TResizeOutcome& outcome, const TLogSink& log)
{
    const QString line = outcome.rewrittenForSize ? TBatchMessages::FileRewrittenForSize(
                                                        job.name, outcome.size.w, outcome.size.h, job.options.extra.maxSizeKB)
                                                  : TBatchMessages::FileResized(job.name, outcome.size.w, outcome.size.h);
    log(line + SizeLimitNote(job, outcome), Info);
    LogSizeWarning(job, outcome, log);
}

}  // namespace

TResampleFilter FilterFromMethodIndex(int index)
{
    switch (index) {
    case 0: return rfFastLinear;
    case 1: return rfBilinear;
    case 2: return rfBicubic;
    case 3: return rfLanczos3;
    default: return rfNone;
    }
}

TFileResult ProcessBatchFile(const TFileJob& job, TWorkImage& work, const TLogSink& log)
{
    const TFileTurn turn(job, work, log, false);
    if (turn.Refused()) return {foFailed, false};
    if (turn.Interrupted()) return {foInterrupted, false};
    TResampleWhileLoading streamed(job, work.IO());
    switch (LoadSourceFile(job, work, log)) {
    case TLoadResult::Missing: return {foFailed, true};
    case TLoadResult::OpenFailed: return {foFailed, false};
    case TLoadResult::Loaded: break;
    }
    if (work.IO().Aborted() && turn.Interrupted()) return {foInterrupted, true};
    if (work.IO().Aborted()) {
        // A damaged picture is never written out as if it were whole.
        log(TBatchMessages::FileDamaged(job.name), Error);
        return {foFailed, true};
    }
    const bool targetIsSource = SameFile(job.sourcePath, job.targetPath);
    const TResizeOutcome outcome =
        ResizeLoadedImage(work, job, targetIsSource, streamed.Done() ? &streamed.Result() : nullptr);
    switch (outcome.result) {
    case rrUnchanged:
        log(TBatchMessages::FileUnchanged(job.name), Info);
        LogSizeWarning(job, outcome, log);
        return {foUnchanged, false};
    case rrCopied:
        log(TBatchMessages::FileCopied(job.name), Info);
        LogSizeWarning(job, outcome, log);
        return {foCopied, false};
    case rrCopyFailed:
        log(TBatchMessages::FileCopyFailed(job.name), Error);
        return {foFailed, false};
    case rrSaved:
        LogSaved(job, outcome, log);
        return {foResized, true};
    case rrSaveFailed:
        log(TBatchMessages::FileSaveFailed(job.name), Error);
        return {foFailed, true};
    }
    return {foFailed, true};
}

}  // namespace velorin
