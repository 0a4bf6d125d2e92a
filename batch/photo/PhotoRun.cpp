// One photo of the resize run, read top to bottom: refused by name, given its turn in the run,
// loaded (a JPEG resampled to its planned size while it is decoded), planned from what the load
// read, and the plan carried out: left, copied, written again without what copies lose, turned
// losslessly, or for each output shaped, prepared and saved; the file then waits for its rename.
#include "batch/photo/PhotoRun.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "batch/files/FileIdentity.h"
#include "batch/files/FileNameBytes.h"
#include "batch/files/SourceFiles.h"
#include "batch/files/SourcePhotos.h"
#include "batch/files/TargetFolders.h"
#include "batch/log/BatchMessages.h"
#include "batch/photo/AutoOrient.h"
#include "batch/photo/FileCopy.h"
#include "batch/photo/FileDates.h"
#include "batch/photo/FileTurn.h"
#include "batch/options/RunOutputs.h"
#include "batch/photo/OutputFormat.h"
#include "batch/photo/OutputName.h"
#include "imageio/BuiltInCodecs.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/io/AtomicFile.h"
#include "imaging/AlphaColour.h"
#include "imaging/ForwardResample.h"

namespace velorin {

namespace {

// A JPEG is resampled while it is decoded, so the whole photo never sits in memory, when the plan
// made from its header fits it into the box; crops, other formats and the engines that need the
// whole picture take the decoded picture. The consumer stays with the work image only for the
// length of one load. The size comes from the stored picture, also when the decoder hands over a
// reduced one (the command line's fast decode). The EXIF orientation is not read until after the
// rows, so the header probe's stands in for it.
class TResampleWhileLoading {
public:
    TResampleWhileLoading(const TFileJob& job, TImageIO& io) : io_(io)
    {
        io_.JpegRowConsumer = [this, &job](int32_t w, int32_t h, const TRowSource& rowAt) {
            TPhotoFacts facts;
            facts.typeCode = kTypeJpeg;
            facts.stored = {io_.IOParams().ImageWidth, io_.IOParams().ImageHeight};
            // Asked here, in the load: a file that is never loaded is never read for it either. The
            // box applies to the photo as it is seen, so the orientation counts turned or not.
            orientation_ = job.SourceProbe().Orientation;
            facts.orientation = orientation_;
            facts.targetPath = job.targetPath;
            const TPhotoPlan plan = PlanPhoto(facts, job.options);
            if (plan.action != paWrite || plan.outputs[0].mode != smFit) return false;
            const TSize size = StoredWay(plan.outputs[0], plan.outputs[0].size);
            if (size.w <= 0 || size.h <= 0 || !result_.Allocate(size.w, size.h, pf24RGB)) return false;
            done_ = ResampleForward(w, h, rowAt, result_, job.filter);
            return done_;
        };
    }
    ~TResampleWhileLoading() { io_.JpegRowConsumer = nullptr; }
    TResampleWhileLoading(const TResampleWhileLoading&) = delete;
    TResampleWhileLoading& operator=(const TResampleWhileLoading&) = delete;

    // The resampled picture when the load left it here instead of the photo in the work image.
    TImageBuffer* Result() { return done_ ? &result_ : nullptr; }
    // The orientation its size was planned for.
    int32_t Orientation() const { return orientation_; }

private:
    TImageIO& io_;
    TImageBuffer result_;
    bool done_ = false;
    int32_t orientation_ = 0;
};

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

// One output of a decoded photo, or of one that fits and is turned: shaped, prepared and saved.
// A lossless turn writes the prepared metadata around the source's own data, so they are prepared
// before it, and the picture is shaped only when the turn cannot be made.
TResizeOutcome WriteOutput(TWorkImage& work, const TFileJob& job, const TPhotoPlan& plan, const TOutputPlan& out,
                           TImageBuffer* scaled, TRenameLater renameLater)
{
    TResizeOutcome outcome;
    outcome.size = out.size;
    outcome.rewrittenForSize = out.rewrittenForSize;
    outcome.fittingTurn = plan.fits && out.turn != 1 ? ftReencoded : ftNone;
    if (plan.action == paTurnLossless) {
        PrepareOutput(work, out);
        const TResizeResult lossless = TurnLosslessly(work, job.sourcePath, out, renameLater);
        if (lossless != rrUnchanged) {
            outcome.fittingTurn = ftLossless;
            outcome.result = lossless;
            if (lossless == rrSaved) outcome.fileSize = WrittenSize(out.targetPath, renameLater);
            return outcome;
        }
        if (!ShapePicture(work, out, nullptr, job.filter)) return {rrSaveFailed, out.size, ftReencoded};
    } else {
        if (!ShapePicture(work, out, scaled, job.filter)) return {rrSaveFailed, out.size, outcome.fittingTurn};
        PrepareOutput(work, out);
    }
    outcome.result = SaveOutput(work, out, renameLater, outcome.limit);
    if (outcome.result == rrSaved) outcome.fileSize = WrittenSize(out.targetPath, renameLater);
    return outcome;
}

}  // namespace

// The job of one --output: its size and settings as the run's options, its target in its
// subfolder with its format's extension; its template names it later.
TFileJob OutputJob(const TFileJob& given, const TOutputRecipe& recipe)
{
    TFileJob job = given;
    job.options = OutputOptions(given.options, recipe);
    const QString target = PathText(given.targetPath);
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    QString leaf = target.mid(slash + 1);
    leaf = RecipeFileName(leaf, recipe.format);
    job.targetPath = PathBytes(target.left(slash + 1) + (recipe.dir.isEmpty() ? QString() : recipe.dir + QLatin1Char('/')) + leaf);
    return job;
}

TNamedTarget TargetOf(const TFileJob& job, const TIOParams& params)
{
    const TExtraOptions& x = job.options.extra;
    if (x.nameTemplate.isEmpty() && x.existing == exOverwrite) return {tcWrite, PathText(job.targetPath), false};
    // The size as written: planned as the run will plan it, from what the load read.
    const TPhotoPlan plan = PlanPhoto(LoadedFacts(job, params, false), job.options);
    const TSize written = plan.outputs.empty() ? plan.upright : plan.outputs[0].size;
    const std::optional<TFileTimes> times = ReadFileTimes(job.sourcePath);
    const QDateTime changed =
        times ? QDateTime::fromSecsSinceEpoch(times->modification.tv_sec) : QDateTime();
    return NamedTarget(job, written, NameDate(params.ExifDateTimeOriginal, params.ExifDateTime, changed));
}

namespace {

TFileResult CarryOutLoaded(const TFileJob& given, TWorkImage& work, const TLogSink& log, TImageBuffer* scaled,
                           int32_t orientation, bool nameTarget = false, TImageBuffer* whole = nullptr,
                           QStringList* taken = nullptr);
TFileResult WriteOutputs(const TFileJob& given, TWorkImage& work, const TLogSink& log);

}  // namespace

TFileResult ProcessBatchFile(const TFileJob& given, TWorkImage& work, const TLogSink& log)
{
    if (NameRefused(given.options)) {
        log(TBatchMessages::FileSaveFailed(given.name), Error);
        return {foFailed, false};
    }
    // A target that is there to be skipped is known before anything is read, unless a template
    // names it from the photo.
    if (given.options.extra.nameTemplate.isEmpty() && NamedTarget(given, {0, 0}, {}).choice == tcSkip) {
        log(TBatchMessages::FileSkippedExisting(given.name, RelativeTarget(given, PathText(given.targetPath))), Info);
        return {foUnchanged, false};
    }
    const TFileTurn turn(given, work, log, false);
    if (turn.Refused()) return {foFailed, false};
    if (turn.Interrupted()) return {foInterrupted, false};

    // Several outputs are each made from the whole picture.
    const bool outputs = !given.options.extra.outputs.isEmpty();
    std::optional<TResampleWhileLoading> streamed;
    if (!outputs) streamed.emplace(given, work.IO());
    switch (LoadSourceFile(given, work, log)) {
    case TLoadResult::Missing: return {foFailed, true};
    case TLoadResult::OpenFailed: return {foFailed, false};
    case TLoadResult::Loaded: break;
    }
    if (work.IO().Aborted() && turn.Interrupted()) return {foInterrupted, true};
    if (work.IO().Aborted()) {
        // A damaged picture is never written out as if it were whole.
        log(NotLoadedLine(given), Error);
        return {foFailed, true};
    }
    if (outputs) return WriteOutputs(given, work, log);
    return CarryOutLoaded(given, work, log, streamed->Result(), streamed->Orientation());
}

namespace {

// The size the output's picture is resampled to, as stored; nothing when it is not resampled.
std::optional<TSize> ResampledSize(const TPhotoPlan& plan)
{
    if (plan.action != paWrite || plan.outputs.empty()) return std::nullopt;
    const TOutputPlan& out = plan.outputs[0];
    const bool resampled = out.mode == smFit || ((out.mode == smFill || out.mode == smPad) && !(out.scaled == plan.upright));
    if (!resampled) return std::nullopt;
    const TSize size = StoredWay(out, out.mode == smFit ? out.size : out.scaled);
    if (size.w <= 0 || size.h <= 0) return std::nullopt;
    return size;
}

// The rest of one photo's way once it is loaded: named, planned and carried out. `scaled` is the
// picture resampled while it was loaded, planned for `orientation`; with `nameTarget` the line
// names the target even when the window's naming gave it. With `whole` the work image holds the
// photo's parameters and that buffer its picture: resampled from it when the plan resamples (the
// bytes of the picture's own resample), else first put into the work image.
TFileResult CarryOutLoaded(const TFileJob& given, TWorkImage& work, const TLogSink& log, TImageBuffer* scaled,
                           int32_t orientation, bool nameTarget, TImageBuffer* whole, QStringList* taken)
{
    // Named by the template and --existing, from what the load read.
    const TNamedTarget named = TargetOf(given, work.IO().IOParams());
    switch (named.choice) {
    case tcWrite: break;
    case tcSkip:
        log(TBatchMessages::FileSkippedExisting(given.name, RelativeTarget(given, named.path)), Info);
        return {foUnchanged, true};
    case tcNoName: log(TBatchMessages::FileNameTemplateFailed(given.name), Error); return {foFailed, true};
    case tcNoFreeName: log(TBatchMessages::FileNoFreeName(given.name), Error); return {foFailed, true};
    }
    // Outputs that the checks before the run could not tell apart (a format only this photo's own
    // one makes equal, a template) never write one file twice: the first keeps it.
    if (taken) {
        if (const qsizetype earlier = taken->indexOf(named.path); earlier >= 0) {
            log(TBatchMessages::FileOutputsCollide(given.name, RelativeTarget(given, named.path)), Error);
            return {foFailed, true};
        }
        taken->append(named.path);
    }
    // A name made from the photo, or an output's, may be that of another source photo of the run.
    if (given.sources) {
        if (const int other = given.sources->ReplacedBy(given.number - 1, named.path); other >= 0) {
            log(TBatchMessages::FileWouldReplaceSource(given.name, given.sources->NameOf(other)), Error);
            return {foFailed, true};
        }
    }
    TFileJob job = given;
    job.targetPath = PathBytes(named.path);
    const QString writtenAs = named.renamed || nameTarget ? TBatchMessages::WrittenAs(RelativeTarget(job, named.path)) : QString();

    const bool targetIsSource = SameFile(job.sourcePath, job.targetPath);
    TIOParams& params = work.IO().IOParams();
    TPhotoFacts facts = LoadedFacts(job, params, targetIsSource);
    if (scaled) facts.orientation = orientation;  // as its size was planned
    TChangedSegments changed;
    const TPhotoPlan plan = PlanLoadedPhoto(facts, params, job.options, changed);
    TImageBuffer fromWhole;
    if (whole) {
        // A picture that hides anything is fitted to each output's format before it is resampled,
        // so it is resampled in the work image.
        const std::optional<TSize> size = AllOpaque(*whole) ? ResampledSize(plan) : std::nullopt;
        if (size) {
            TImageProc proc(whole);
            proc.WorkerCount = work.Proc().WorkerCount;
            proc.ResampleTo(fromWhole, size->w, size->h, job.filter);
            scaled = &fromWhole;
        } else if (plan.action != paCopy && plan.action != paUnchanged) {
            work.Buffer().Assign(*whole);
        }
    }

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
        outcome = CarryOutPlan(work, job, plan, changed, scaled, &rename->file);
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
        if (const QString warning = SizeLimitWarning(job, outcome); !warning.isEmpty()) log(warning, Warning);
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
        rename->line = TBatchMessages::FileCopied(job.name) + writtenAs;
        rename->failedLine = TBatchMessages::FileCopyFailed(job.name);
        rename->warnings << SizeLimitWarning(job, outcome);
        break;
    case rrCopiedStripped:
        rename->outcome = foCopied;
        rename->line = CopyLosesMetadata(job.options) ? TBatchMessages::FileCopiedWithoutMetadata(job.name)
                                                      : TBatchMessages::FileCopiedWithoutLocation(job.name);
        rename->line += writtenAs;
        rename->failedLine = TBatchMessages::FileCopyFailed(job.name);
        break;
    case rrSaved:
        rename->outcome = foResized;
        rename->line = SavedLine(job, outcome) + SizeLimitNote(job, outcome) + writtenAs;
        rename->failedLine = TBatchMessages::FileSaveFailed(job.name);
        rename->warnings << TBatchMessages::FileExifNotAsBuilt(job.name, params.ExifSaveOutcome)
                         << TBatchMessages::FileExifLosses(job.name, params.ExifSaveLosses) << SizeLimitWarning(job, outcome);
        if (params.IptcNotKept) rename->warnings << TBatchMessages::FileIptcNotKept(job.name, OutputFormatName(PathText(job.targetPath)));
        if (params.CommentNotKept)
            rename->warnings << TBatchMessages::FileCommentNotKept(job.name, OutputFormatName(PathText(job.targetPath)));
        if (params.PicturesLeftOut > 0) rename->warnings << TBatchMessages::FilePicturesLeftOut(job.name, params.PicturesLeftOut);
        result.clearWork = true;
        break;
    }
    result.outcome = rename->outcome;  // the run's rename may still turn it into a failure
    if (job.renameLater) result.renames.push_back(std::move(rename));
    else result.outcome = PutInPlace(*rename, log);
    return result;
}


// An output's subfolder, made when it is missing (also by another job at the same moment).
bool MakeFolder(const std::string& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

// Every output of a decoded photo, each from the whole picture as a run with that output alone
// would make it, each put in place with its own line, in the list's order also when their renames
// wait. The file's outcome is its worst output's.
TFileResult WriteOutputs(const TFileJob& given, TWorkImage& work, const TLogSink& log)
{
    QList<TOutputRecipe> recipes;
    if (!RunOutputs(given.options, recipes).isEmpty()) {  // refused before the run; changed since
        log(TBatchMessages::FileSaveFailed(given.name), Error);
        return {foFailed, true};
    }
    // The whole picture, kept for every output: taken over, or copied with its alpha channel, which
    // an exchange leaves behind.
    TImageBuffer picture;
    if (work.Buffer().HasAlphaChannel()) picture.Assign(work.Buffer());
    else picture.ExchangePixels(work.Buffer());
    // The parameters as the load left them, for each output after the first: every output is
    // prepared from what the file holds, not from what the steps of the output before it made.
    TIOParams loaded;
    loaded.CopyFrom(work.IO().IOParams());
    // The pictures a written output leaves out are told once for the file, after its outputs.
    const int32_t leftOut = loaded.PicturesLeftOut;
    loaded.PicturesLeftOut = work.IO().IOParams().PicturesLeftOut = 0;
    bool written = false;
    TFileResult total(foUnchanged, true);
    QStringList taken;  // the targets this photo's outputs have named so far
    // A line logged after an output whose file waits comes after that file's line.
    const TLogSink inOrder = [&](const QString& text, LogSeverity severity) {
        if (total.renames.empty()) log(text, severity);
        else total.renames.back()->after.emplace_back(text, severity);
    };
    for (qsizetype k = 0; k < recipes.size(); ++k) {
        if (k > 0) work.IO().IOParams().CopyFrom(loaded);
        const TFileJob job = OutputJob(given, recipes[k]);
        TFileResult result;
        if (!recipes[k].dir.isEmpty() && !MakeFolder(FolderOfPath(job.targetPath))) {
            inOrder(TBatchMessages::FolderNotMade(given.name, recipes[k].dir), Error);
            result.outcome = foFailed;
        } else {
            result = CarryOutLoaded(job, work, inOrder, nullptr, 0, true, &picture, &taken);
        }
        for (auto& rename : result.renames) total.renames.push_back(std::move(rename));
        total.outcome = WorseOutcome(total.outcome, result.outcome);
        written = written || result.outcome == foResized;
        if (result.endsRun) {
            // The outputs before it are this file's as one job at a time leaves them.
            total.endsRun = result.endsRun;
            return total;
        }
    }
    if (written && leftOut > 0) inOrder(TBatchMessages::FilePicturesLeftOut(given.name, leftOut), Warning);
    return total;
}

}  // namespace

TPhotoFacts LoadedFacts(const TFileJob& job, const TIOParams& params, bool targetIsSource)
{
    TPhotoFacts facts;
    facts.typeCode = params.LastFileType;
    facts.stored = {params.ImageWidth, params.ImageHeight};
    facts.orientation = params.ExifOrientation;
    facts.sourceBytes = FileSize(job.sourcePath);
    facts.targetIsSource = targetIsSource;
    facts.otherFormat = TypeCodeOfName(job.targetPath) != TypeCodeOfName(job.sourcePath);
    facts.targetPath = job.targetPath;
    return facts;
}

TPhotoPlan PlanLoadedPhoto(TPhotoFacts& facts, TIOParams& params, const TRunOptions& options, TChangedSegments& changed)
{
    const TPhotoPlan plan = PlanPhoto(facts, options);
    if (plan.action != paCopy && plan.action != paUnchanged) return plan;
    changed = StripMetadata(params, plan.copyStrip);
    facts.copyStrips = changed.Any();
    return facts.copyStrips ? PlanPhoto(facts, options) : plan;
}

TResizeOutcome CarryOutPlan(TWorkImage& work, const TFileJob& job, const TPhotoPlan& plan, const TChangedSegments& changed,
                            TImageBuffer* scaled, TRenameLater renameLater)
{
    TResizeOutcome outcome;
    switch (plan.action) {
    case paUnchanged:
    case paCopy:
        // The size of what stands at the target, for the warning of a copy over the limit.
        outcome.fileSize = FileSize(job.sourcePath);
        if (plan.action == paCopy)
            outcome.result = CopyFileChecked(job.sourcePath, job.targetPath, renameLater) ? rrCopied : rrCopyFailed;
        return outcome;
    case paCopyStripped:
        outcome.result = CopyStripped(work, job.sourcePath, job.targetPath, changed, renameLater);
        return outcome;
    case paTurnLossless:
    case paWrite: break;
    }
    return WriteOutput(work, job, plan, plan.outputs.front(), scaled, renameLater);
}

TResizeOutcome ResizeLoadedImage(TWorkImage& work, const TFileJob& job, bool targetIsSource)
{
    TIOParams& params = work.IO().IOParams();
    TPhotoFacts facts = LoadedFacts(job, params, targetIsSource);
    TChangedSegments changed;
    const TPhotoPlan plan = PlanLoadedPhoto(facts, params, job.options, changed);
    return CarryOutPlan(work, job, plan, changed);
}

TFileOutcome PutInPlace(TPendingRename& rename, const TLogSink& log)
{
    TFileOutcome outcome = foFailed;
    if (rename.file && rename.file->Commit()) {
        log(rename.line, Info);
        for (const QString& warning : rename.warnings)
            if (!warning.isEmpty()) log(warning, Warning);
        if (rename.keepDates && (!rename.times || !SetFileTimes(rename.target, *rename.times)))
            log(rename.datesNotKeptLine, Warning);
        outcome = rename.outcome;
    } else {
        log(rename.failedLine, Error);
    }
    for (const auto& [text, severity] : rename.after) log(text, severity);
    return outcome;
}

TFileOutcome PutInPlace(std::vector<std::unique_ptr<TPendingRename>>& renames, TFileOutcome outcome, const TLogSink& log)
{
    for (const auto& rename : renames)
        if (PutInPlace(*rename, log) == foFailed) outcome = foFailed;
    return outcome;
}

TFileOutcome WorseOutcome(TFileOutcome a, TFileOutcome b)
{
    const auto rank = [](TFileOutcome o) { return o == foFailed ? 3 : o == foResized ? 2 : o == foCopied ? 1 : 0; };
    return rank(b) > rank(a) ? b : a;
}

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

}  // namespace velorin
