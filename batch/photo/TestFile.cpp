#include "batch/photo/TestFile.h"

#include "batch/photo/AspectRatio.h"
#include "batch/photo/AutoOrient.h"
#include "batch/log/BatchMessages.h"
#include "batch/files/FileNameBytes.h"
#include "batch/photo/FileTurn.h"
#include "batch/photo/PhotoRun.h"
#include "imageio/FileFormatRegistry.h"

namespace velorin {

namespace {

// Whether a fitting JPEG can be written around its picture as the run will write it; the run's
// error line when not.
bool CanCopyJpeg(TWorkImage& work, const TFileJob& job, const TChangedSegments& changed, const TLogSink& log)
{
    try {
        if (work.IO().CheckJpegCopy(job.sourcePath, changed) == TJpegCopyResult::Written) return true;
        log(TBatchMessages::FileCopyUnsafe(job.name), Error);
    } catch (const EFOpenError&) {
        log(SourceNotReopened(job), Error);
    }
    return false;
}

}  // namespace

TFileResult TestBatchFile(const TFileJob& job, TWorkImage& work, const TLogSink& log, TTestDecode decode)
{
    const TFileTurn turn(job, work, log, true);
    if (turn.Refused()) return {foFailed, false};
    if (turn.Interrupted()) return {foInterrupted, false};
    // Decoded to its end as the run decodes it, so that a file the run refuses is refused here
    // with the same line; the rows are let go one by one instead of filling the work image. Reduced
    // by the decoder, every coefficient is still read, so a damaged file fails as it would whole.
    struct DropRows {
        TImageIO& io;
        DropRows(TImageIO& i, bool reduced) : io(i)
        {
            io.JpegRowConsumer = [](int32_t, int32_t, const TRowSource&) { return true; };
            if (reduced) io.JpegScaleKeeps = [](int32_t, int32_t) { return true; };
        }
        ~DropRows()
        {
            io.JpegRowConsumer = nullptr;
            io.JpegScaleKeeps = nullptr;
        }
    };
    TLoadResult loaded;
    {
        const DropRows drop(work.IO(), decode == tdReduced);
        loaded = LoadSourceFile(job, work, log);
    }
    switch (loaded) {
    case TLoadResult::Missing: return {foFailed, true};
    case TLoadResult::OpenFailed: return {foFailed, false};
    case TLoadResult::Loaded: break;
    }
    if (work.IO().Aborted() && turn.Interrupted()) return {foInterrupted, false};
    if (work.IO().Aborted()) {
        log(TBatchMessages::FileDamaged(job.name), Error);
        return {foFailed, false};
    }
    // Planned as the run plans it; the parameters are the test's own, so what the plan takes out
    // of them foresees the copy. Whether the target is the source changes no line.
    TIOParams& params = work.IO().IOParams();
    TPhotoFacts facts = LoadedFacts(job, params, false);
    TChangedSegments changed;
    const TPhotoPlan plan = PlanLoadedPhoto(facts, params, job.options, changed);
    const int W = plan.upright.w, H = plan.upright.h, D = params.HorizontalDpi;
    const bool rewritten = !plan.outputs.empty() && plan.outputs[0].rewrittenForSize;
    if (plan.fits && plan.turn != 1) {
        log(TBatchMessages::TestWillTurn(job.name, W, H, FormatAspectRatio(W, H), D), Info);
        if (rewritten) log(TBatchMessages::TestWillRewriteForSize(job.name, job.options.extra.maxSizeKB), Info);
        return {foResized, false};
    }
    if (plan.fits) {
        log(TBatchMessages::TestFits(job.name, W, H, FormatAspectRatio(W, H), D), Warning);
        if (rewritten) {
            log(TBatchMessages::TestWillRewriteForSize(job.name, job.options.extra.maxSizeKB), Info);
            return {foResized, true};
        }
        if (plan.action != paCopyStripped) return {foCopied, false};
        if (facts.typeCode == kTypeJpeg && !CanCopyJpeg(work, job, changed, log)) return {foFailed, false};
        log(TBatchMessages::TestWillCopyStripped(job.name, CopyLosesMetadata(job.options)), Info);
        return {foCopied, false};
    }
    const TSize s = plan.outputs[0].size;
    if (plan.outputs[0].mode == smCrop) log(TBatchMessages::TestWillCrop(job.name, s.w, s.h, FormatAspectRatio(s.w, s.h), D), Info);
    else log(TBatchMessages::TestWillShrink(job.name, s.w, s.h, FormatAspectRatio(W, H), D), Info);
    return {foResized, true};
}

}  // namespace velorin
