#include "batch/photo/TestFile.h"

#include "batch/photo/AspectRatio.h"
#include "batch/photo/AutoOrient.h"
#include "batch/log/BatchMessages.h"
#include "batch/files/FileNameBytes.h"
#include "batch/photo/FileTurn.h"
#include "batch/photo/OutputFormat.h"
#include "batch/options/RunOutputs.h"
#include "batch/photo/PhotoRun.h"
#include "batch/photo/PhotoSteps.h"
#include "imageio/BuiltInCodecs.h"
#include "imageio/ContainerMetadataIO.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/ImageIO.h"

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

// What the run's save of a WebP or AVIF will say it could not keep, foreseen on a copy of the
// parameters stripped as the save strips them: a JPEG comment, IPTC its XMP packet cannot take.
void TellNotKept(const TFileJob& job, const TPhotoPlan& plan, TIOParams& params, const TLogSink& log)
{
    const int32_t type = TypeCodeOfName(job.targetPath);
    if (type != kTypeWebp && type != kTypeAvif) return;
    const TRunOptions& o = job.options;
    const TMetadataStrip strip = plan.outputs.empty() ? TMetadataStrip{o.stripExif, o.stripIptc, o.extra.stripGps} : plan.outputs[0].strip;
    TImageIO scratch;
    TIOParams& copy = scratch.IOParams();
    copy.CopyFrom(params);
    StripMetadata(copy, strip);
    ContainerMetadataToWrite(copy);
    const QString format = OutputFormatName(PathText(job.targetPath));
    if (copy.IptcNotKept) log(TBatchMessages::FileIptcNotKept(job.name, format), Warning);
    if (copy.CommentNotKept) log(TBatchMessages::FileCommentNotKept(job.name, format), Warning);
}

// The test's lines for the loaded photo and one job's target; with `nameTarget` they name the
// target even when the window's naming gives it.
TFileResult TestLoaded(const TFileJob& job, TWorkImage& work, const TLogSink& log, bool nameTarget)
{
    // Named as the run names it: a target that would be skipped, or that gets another name.
    TIOParams& params = work.IO().IOParams();
    const TNamedTarget named = TargetOf(job, params);
    switch (named.choice) {
    case tcWrite: break;
    case tcSkip: log(TBatchMessages::TestWillSkipExisting(job.name, RelativeTarget(job, named.path)), Info); return {foUnchanged, false};
    case tcNoName: log(TBatchMessages::FileNameTemplateFailed(job.name), Error); return {foFailed, false};
    case tcNoFreeName: log(TBatchMessages::FileNoFreeName(job.name), Error); return {foFailed, false};
    }
    const QString as = named.renamed || nameTarget ? TBatchMessages::WrittenAs(RelativeTarget(job, named.path)) : QString();
    // Planned as the run plans it; the parameters are the test's own, so what the plan takes out
    // of them foresees the copy. Whether the target is the source changes no line.
    TPhotoFacts facts = LoadedFacts(job, params, false);
    TChangedSegments changed;
    const TPhotoPlan plan = PlanLoadedPhoto(facts, params, job.options, changed);
    const int W = plan.upright.w, H = plan.upright.h, D = params.HorizontalDpi;
    const bool rewritten = !plan.outputs.empty() && plan.outputs[0].rewrittenForSize;
    if (plan.fits && plan.turn != 1) {
        log(TBatchMessages::TestWillTurn(job.name, W, H, FormatAspectRatio(W, H), D) + as, Info);
        if (rewritten) log(TBatchMessages::TestWillRewriteForSize(job.name, job.options.extra.maxSizeKB), Info);
        return {foResized, false};
    }
    if (plan.fits) {
        log(TBatchMessages::TestFits(job.name, W, H, FormatAspectRatio(W, H), D) + as, Warning);
        if (rewritten) {
            log(TBatchMessages::TestWillRewriteForSize(job.name, job.options.extra.maxSizeKB), Info);
            TellNotKept(job, plan, params, log);
            return {foResized, true};
        }
        if (facts.otherFormat) {
            log(TBatchMessages::TestWillWriteFormat(job.name, OutputFormatName(PathText(job.targetPath))), Info);
            TellNotKept(job, plan, params, log);
            return {foResized, true};
        }
        if (plan.action != paCopyStripped) return {foCopied, false};
        if (facts.typeCode == kTypeJpeg && !CanCopyJpeg(work, job, changed, log)) return {foFailed, false};
        log(TBatchMessages::TestWillCopyStripped(job.name, CopyLosesMetadata(job.options)), Info);
        return {foCopied, false};
    }
    const TSize s = plan.outputs[0].size;
    if (plan.outputs[0].mode == smCrop) log(TBatchMessages::TestWillCrop(job.name, s.w, s.h, FormatAspectRatio(s.w, s.h), D) + as, Info);
    else {
        // A fill or pad has the box's shape, a fit the photo's own.
        const bool boxShaped = plan.outputs[0].mode == smFill || plan.outputs[0].mode == smPad;
        const QString ratio = boxShaped ? FormatAspectRatio(s.w, s.h) : FormatAspectRatio(W, H);
        const int dpi = job.options.extra.dpi > 0 ? job.options.extra.dpi : D;
        log(TBatchMessages::TestWillShrink(job.name, s.w, s.h, ratio, dpi) + as, Info);
    }
    TellNotKept(job, plan, params, log);
    return {foResized, true};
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
        log(NotLoadedLine(job), Error);
        return {foFailed, false};
    }
    // The pictures a written file leaves out, as the run tells them: once, when any output is
    // written (a copy keeps them).
    const int32_t leftOut = work.IO().IOParams().PicturesLeftOut;
    const auto tellLeftOut = [&](bool written) {
        if (written && leftOut > 0) log(TBatchMessages::FilePicturesLeftOut(job.name, leftOut), Warning);
    };
    if (job.options.extra.outputs.isEmpty()) {
        TFileResult result = TestLoaded(job, work, log, false);
        tellLeftOut(result.outcome == foResized);
        return result;
    }
    // Each output as the run writes it, named.
    QList<TOutputRecipe> recipes;
    RunOutputs(job.options, recipes);
    TFileResult total(foUnchanged, false);
    bool written = false;
    for (const TOutputRecipe& recipe : recipes) {
        const TFileResult result = TestLoaded(OutputJob(job, recipe), work, log, true);
        total.outcome = WorseOutcome(total.outcome, result.outcome);
        total.clearWork = total.clearWork || result.clearWork;
        written = written || result.outcome == foResized;
    }
    tellLeftOut(written);
    return total;
}

}  // namespace velorin
