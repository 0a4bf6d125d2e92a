#include "batch/photo/ResizeFile.h"

#include "batch/photo/AutoOrient.h"
#include "batch/log/BatchMessages.h"
#include "batch/photo/FileDates.h"
#include "batch/files/FileIdentity.h"
#include "batch/files/FileNameBytes.h"
#include "batch/photo/FileTurn.h"
#include "batch/photo/ResizeLoadedImage.h"
#include "batch/photo/SizeRules.h"
#include "batch/files/SourceFiles.h"
#include "batch/files/TargetFolders.h"
#include "imaging/ForwardResample.h"

namespace velorin {

namespace {

// A JPEG is resampled while it is decoded, so the whole photo never sits in memory; crops, other
// formats and the engines that need the whole picture take the decoded picture. The consumer stays
// with the work image only for the length of one load. The size comes from the stored picture, also
// when the decoder hands over a reduced one (the command line's fast decode). A picture to be turned
// upright is resampled as stored to the turned box; the EXIF orientation is not read until after the
// rows, so the header probe's stands in for it.
class TResampleWhileLoading {
public:
    TResampleWhileLoading(const TFileJob& job, TImageIO& io) : io_(io)
    {
        if (job.options.crop) return;
        io_.JpegRowConsumer = [this, &job](int32_t w, int32_t h, const TRowSource& rowAt) {
            // Asked here, in the load: a file that is never loaded is never read for it either.
            if (job.options.extra.autoOrient) turn_ = RunTurn(job.options, job.SourceProbe().Orientation);
            const TSize upright = TurnedSize(turn_, io_.IOParams().ImageWidth, io_.IOParams().ImageHeight);
            if (upright.w <= job.options.targetWidth && upright.h <= job.options.targetHeight) return false;  // not resized
            const TSize size = TurnedSize(turn_, FitIntoTarget(upright.w, upright.h, job.options.targetWidth, job.options.targetHeight));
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
    int Turn() const { return turn_; }

private:
    TImageIO& io_;
    TImageBuffer result_;
    bool done_ = false;
    int turn_ = 1;
};

void LogSizeWarning(const TFileJob& job, const TResizeOutcome& outcome, const TLogSink& log)
{
    const QString warning = SizeLimitWarning(job, outcome);
    if (!warning.isEmpty()) log(warning, Warning);
}

// The line of a file written anew: turned, encoded again for the size limit, or resized.
QString SavedLine(const TFileJob& job, const TResizeOutcome& outcome)
{
    const int w = outcome.size.w, h = outcome.size.h;
    switch (outcome.fittingTurn) {
    case ftLossless: return TBatchMessages::FileTurnedLosslessly(job.name, w, h);
    case ftReencoded:
        return outcome.rewrittenForSize ? TBatchMessages::FileTurnedForSize(job.name, w, h, job.options.extra.maxSizeKB)
                                        : TBatchMessages::FileTurnedReencoded(job.name, w, h);
    case ftNone: break;
    }
    if (outcome.rewrittenForSize) return TBatchMessages::FileRewrittenForSize(job.name, w, h, job.options.extra.maxSizeKB);
    return TBatchMessages::FileResized(job.name, w, h);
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
    if (job.options.usePrefix && !IsNamePart(job.options.prefix)) {
        // A prefix changed to a path while the run goes: the file would be written elsewhere.
        log(TBatchMessages::FileSaveFailed(job.name), Error);
        return {foFailed, false};
    }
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
    if (const QString refused = targetIsSource ? QString() : PrepareTargetFolder(job); !refused.isEmpty()) {
        log(refused, Error);
        return {foFailed, true};
    }
    auto rename = std::make_unique<TPendingRename>();
    if (job.options.extra.keepDates) {
        // Taken before the source was opened and anything written: the target may be the source.
        rename->times = job.SourceTimes();
        rename->keepDates = true;
        rename->target = job.targetPath;
        rename->datesNotKeptLine = TBatchMessages::FileDatesNotKept(job.name);
    }
    TResizeOutcome outcome;
    try {
        outcome = ResizeLoadedImage(work, job, targetIsSource, streamed.Done() ? &streamed.Result() : nullptr, streamed.Turn(),
                                    &rename->file);
    } catch (const EFCreateError&) {
        // A target that cannot be created (a file the user may not replace, a read-only file
        // system) is this file's failure, logged and counted as a failed save is; the run then ends.
        log(TBatchMessages::FileSaveFailed(job.name), Error);
        return {foFailed, true, std::current_exception()};
    } catch (const EFOpenError&) {
        // The source went between its load and a writer that reads it again (a copy around its
        // picture, a lossless turn): this file's failure alone.
        log(SourceNotReopened(job), Error);
        return {foFailed, true};
    }
    TFileResult result;
    switch (outcome.result) {
    case rrUnchanged:
        log(TBatchMessages::FileUnchanged(job.name), Info);
        LogSizeWarning(job, outcome, log);
        return {foUnchanged, false};
    case rrCopyFailed:
        log(TBatchMessages::FileCopyFailed(job.name), Error);
        return {foFailed, false};
    case rrCopyUnsafe:
        log(TBatchMessages::FileCopyUnsafe(job.name), Error);
        return {foFailed, false};
    case rrSaveFailed:
        log(TBatchMessages::FileSaveFailed(job.name), Error);
        return {foFailed, true};
    case rrCopied:
        rename->outcome = foCopied;
        rename->line = TBatchMessages::FileCopied(job.name);
        rename->failedLine = TBatchMessages::FileCopyFailed(job.name);
        rename->warnings << SizeLimitWarning(job, outcome);
        break;
    case rrCopiedStripped: {
        rename->outcome = foCopied;
        rename->line = CopyLosesMetadata(job.options) ? TBatchMessages::FileCopiedWithoutMetadata(job.name)
                                                      : TBatchMessages::FileCopiedWithoutLocation(job.name);
        rename->failedLine = TBatchMessages::FileCopyFailed(job.name);
        break;
    }
    case rrSaved:
        rename->outcome = foResized;
        rename->line = SavedLine(job, outcome) + SizeLimitNote(job, outcome);
        rename->failedLine = TBatchMessages::FileSaveFailed(job.name);
        rename->warnings << TBatchMessages::FileExifNotAsBuilt(job.name, work.IO().IOParams().ExifSaveOutcome)
                         << SizeLimitWarning(job, outcome);
        result.clearWork = true;
        break;
    }
    result.outcome = rename->outcome;  // the run's rename may still turn it into a failure
    if (job.renameLater) result.rename = std::move(rename);
    else result.outcome = PutInPlace(*rename, log);
    return result;
}

TFileOutcome PutInPlace(TPendingRename& rename, const TLogSink& log)
{
    if (rename.file && rename.file->Commit()) {
        log(rename.line, Info);
        for (const QString& warning : rename.warnings)
            if (!warning.isEmpty()) log(warning, Warning);
        if (rename.keepDates && (!rename.times || !SetFileTimes(rename.target, *rename.times)))
            log(rename.datesNotKeptLine, Warning);
        return rename.outcome;
    }
    log(rename.failedLine, Error);
    return foFailed;
}

}  // namespace velorin
