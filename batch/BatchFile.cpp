#include "batch/BatchFile.h"

#include <QFileInfo>

#include <new>

#include "batch/AspectRatio.h"
#include "batch/FileIdentity.h"
#include "batch/ResizeLoadedImage.h"
#include "batch/SizeRules.h"
#include "imageio/FileFormatRegistry.h"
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
// with the work image only for the length of one load.
class TResampleWhileLoading {
public:
    TResampleWhileLoading(const TFileJob& job, TImageIO& io) : io_(io)
    {
        if (job.options.crop) return;
        io_.JpegRowConsumer = [this, &job](int32_t W, int32_t H, const TRowSource& rowAt) {
            if (W <= job.options.targetWidth && H <= job.options.targetHeight) return false;  // copied, not resized
            const TSize size = FitIntoTarget(W, H, job.options.targetWidth, job.options.targetHeight);
            if (size.w <= 0 || size.h <= 0 || !result_.Allocate(size.w, size.h, pf24RGB)) return false;
            done_ = ResampleForward(W, H, rowAt, result_, job.filter);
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
    TResampleWhileLoading streamed(job, work.IO());
    switch (LoadSource(job, work, log)) {
    case LoadResult::Missing: return {foFailed, true};
    case LoadResult::OpenFailed: return {foFailed, false};
    case LoadResult::Loaded: break;
    }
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

TFileResult TestBatchFile(const TFileJob& job, TWorkImage& work, const TLogSink& log)
{
    // Decoded to its end as the run decodes it, so that a file the run refuses is refused here
    // with the same line; the rows are let go one by one instead of filling the work image.
    struct DropRows {
        TImageIO& io;
        explicit DropRows(TImageIO& i) : io(i) { io.JpegRowConsumer = [](int32_t, int32_t, const TRowSource&) { return true; }; }
        ~DropRows() { io.JpegRowConsumer = nullptr; }
    };
    LoadResult loaded;
    {
        const DropRows drop(work.IO());
        loaded = LoadSource(job, work, log);
    }
    switch (loaded) {
    case LoadResult::Missing: return {foFailed, true};
    case LoadResult::OpenFailed: return {foFailed, false};
    case LoadResult::Loaded: break;
    }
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
