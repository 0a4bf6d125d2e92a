#include "batch/BatchFile.h"

#include <QFileInfo>

#include <new>

#include "batch/AspectRatio.h"
#include "batch/FileIdentity.h"
#include "batch/MemoryBudget.h"
#include "batch/MemoryNeed.h"
#include "batch/ResizeLoadedImage.h"
#include "batch/SizeRules.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/ImageProbe.h"
#include "imageio/Stream.h"
#include "imaging/ForwardResample.h"

namespace velorin {

namespace {

QString Quoted(const QString& name) { return QStringLiteral("Soubor \"") + name + QLatin1Char('"'); }

// Loads the source; false (with its error line) when the file could not be opened or decoded.
enum class LoadResult { Loaded, Missing, OpenFailed };

LoadResult LoadSource(const TFileJob& job, TWorkImage& work, const TLogSink& log)
{
    if (!job.sameNameAs.isEmpty()) {
        log(Quoted(job.name) + QStringLiteral(" (") + job.sourcePath + QStringLiteral(") má stejný název jako dříve uvedený soubor \"") +
                job.sameNameAs + QStringLiteral("\", cílový soubor se nepřepíše"),
            Error);
        return LoadResult::Missing;
    }
    if (!QFileInfo(job.sourcePath).isFile() || !IsReadableFile(job.sourcePath.toStdString())) {
        log(Quoted(job.name) + QStringLiteral(" nebyl nalezen nebo je nevhodného formátu"), Error);
        return LoadResult::Missing;
    }
    try {
        work.IO().LoadFile(job.sourcePath.toStdString());
    } catch (const EFileError&) {
        log(QStringLiteral("Chyba při zpracování souboru \"") + job.name + QLatin1Char('"'), Error);
        return LoadResult::OpenFailed;
    } catch (const std::bad_alloc&) {
        log(QStringLiteral("Chyba při zpracování souboru \"") + job.name + QLatin1Char('"'), Error);
        return LoadResult::OpenFailed;
    }
    return LoadResult::Loaded;
}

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

QString SizeText(int w, int h) { return QString::number(w) + QLatin1Char('x') + QString::number(h); }

QString MegaBytes(int64_t bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

// One file's turn in its run: the memory it is estimated to need, held from the run's budget while
// the file is in hand, and its work image set for it (decoder limits, reduction, the run's
// interrupt) and set back afterwards. A file that alone needs more than the budget is refused with
// its line; a run that ends while the file waits for room interrupts it.
class TFileTurn {
public:
    // `testRun`: the test run, which reduces every decode itself.
    TFileTurn(const TFileJob& job, TWorkImage& work, const TLogSink& log, bool testRun) : job_(job), io_(work.IO())
    {
        io_.JpegCancel = job.interrupt;
        // A file refused for its name is never read: it neither waits for room nor takes any.
        if (!job.sameNameAs.isEmpty() || (!job.budget && !job.options.fastDecode)) return;
        const TImageProbe probe = ProbeImageFile(job.sourcePath.toStdString());
        if (job.options.fastDecode && !testRun && ResampledWhileDecoding(job, probe))
            io_.JpegScaleKeeps = FastDecodeKeeps(job.options.targetWidth, job.options.targetHeight);
        if (!job.budget) return;
        const int64_t need = EstimateFileMemory(job, probe, QFileInfo(job.sourcePath).size());
        if (need > job.budget->Total()) {
            log(Quoted(job.name) + QStringLiteral(" je příliš velký: potřeboval by ") + MegaBytes(need) +
                    QStringLiteral(" MB paměti, běh smí použít ") + MegaBytes(job.budget->Total()) + QStringLiteral(" MB"),
                Error);
            state_ = sRefused;
            return;
        }
        if (!job.budget->Reserve(need, job.interrupt)) {
            state_ = sInterrupted;
            return;
        }
        reserved_ = need;
        io_.JpegLimits.MaxDecodeMemory = need;
    }
    ~TFileTurn()
    {
        if (reserved_ > 0) job_.budget->Release(reserved_);
        io_.JpegLimits.MaxDecodeMemory = 0;
        io_.JpegScaleKeeps = nullptr;
        io_.JpegCancel = nullptr;
    }
    TFileTurn(const TFileTurn&) = delete;
    TFileTurn& operator=(const TFileTurn&) = delete;

    bool Refused() const { return state_ == sRefused; }
    bool Interrupted() const { return state_ == sInterrupted || (job_.interrupt && job_.interrupt->load()); }

private:
    enum { sGranted, sRefused, sInterrupted } state_ = sGranted;
    const TFileJob& job_;
    TImageIO& io_;
    int64_t reserved_ = 0;
};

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
    switch (LoadSource(job, work, log)) {
    case LoadResult::Missing: return {foFailed, true};
    case LoadResult::OpenFailed: return {foFailed, false};
    case LoadResult::Loaded: break;
    }
    if (work.IO().Aborted() && turn.Interrupted()) return {foInterrupted, true};
    if (work.IO().Aborted()) {
        // A damaged picture is never written out as if it were whole.
        log(QStringLiteral("Chyba při zpracování souboru \"") + job.name + QLatin1Char('"'), Error);
        return {foFailed, true};
    }
    const bool targetIsSource = SameFile(job.sourcePath, job.targetPath);
    const TResizeOutcome outcome =
        ResizeLoadedImage(work, job, targetIsSource, streamed.Done() ? &streamed.Result() : nullptr);
    switch (outcome.result) {
    case rrUnchanged:
        log(Quoted(job.name) + QStringLiteral(", zůstává bez změny rozměrů (zdroj i cíl jsou totožné)"), Info);
        return {foUnchanged, false};
    case rrCopied:
        log(Quoted(job.name) + QStringLiteral(" byl zkopírován bez změny rozměrů"), Info);
        return {foCopied, false};
    case rrCopyFailed:
        log(Quoted(job.name) + QStringLiteral(" se nepodařilo zkopírovat"), Error);
        return {foFailed, false};
    case rrSaved:
        log(Quoted(job.name) + QStringLiteral(" byl úpěšně zpracován (") + SizeText(outcome.size.w, outcome.size.h) + QLatin1Char(')'),
            Info);
        return {foResized, true};
    case rrSaveFailed:
        log(QStringLiteral("Chyba při ukládání souboru \"") + job.name + QLatin1Char('"'), Error);
        return {foFailed, true};
    }
    return {foFailed, true};
}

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
    LoadResult loaded;
    {
        const DropRows drop(work.IO(), decode == tdReduced);
        loaded = LoadSource(job, work, log);
    }
    switch (loaded) {
    case LoadResult::Missing: return {foFailed, true};
    case LoadResult::OpenFailed: return {foFailed, false};
    case LoadResult::Loaded: break;
    }
    if (work.IO().Aborted() && turn.Interrupted()) return {foInterrupted, false};
    if (work.IO().Aborted()) {
        log(QStringLiteral("Chyba při zpracování souboru \"") + job.name + QLatin1Char('"'), Error);
        return {foFailed, false};
    }
    TIOParams& params = work.IO().IOParams();
    const int W = params.ImageWidth, H = params.ImageHeight, D = params.HorizontalDpi;
    const QString dpi = QStringLiteral("), ") + QString::number(D) + QStringLiteral(" DPI");
    if (W <= job.options.targetWidth && H <= job.options.targetHeight) {
        log(Quoted(job.name) + QStringLiteral(" má menší rozměry než jsou zadané, ") + SizeText(W, H) +
                QStringLiteral(" bodů (") + FormatAspectRatio(W, H) + dpi,
            Warning);
        return {foCopied, false};
    }
    if (job.options.crop) {
        const TSize s = CropToTarget(W, H, job.options.targetWidth, job.options.targetHeight);
        log(Quoted(job.name) + QStringLiteral(" bude oříznutý, nové rozměry: ") + SizeText(s.w, s.h) +
                QStringLiteral(" bodů (") + FormatAspectRatio(s.w, s.h) + dpi,
            Info);
    } else {
        const TSize s = FitIntoTarget(W, H, job.options.targetWidth, job.options.targetHeight);
        log(Quoted(job.name) + QStringLiteral(" bude zmenšený, nové rozměry: ") + SizeText(s.w, s.h) +
                QStringLiteral(" bodů (") + FormatAspectRatio(W, H) + dpi,
            Info);
    }
    return {foResized, true};
}

}  // namespace velorin
