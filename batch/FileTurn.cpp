#include "batch/FileTurn.h"

#include <QFileInfo>

#include <new>

#include "batch/MemoryBudget.h"
#include "batch/MemoryNeed.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/io/Stream.h"

namespace velorin {

namespace {

QString MegaBytes(int64_t bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

}  // namespace

QString QuotedFileName(const QString& name) { return QStringLiteral("Soubor \"") + name + QLatin1Char('"'); }

TFileTurn::TFileTurn(const TFileJob& job, TWorkImage& work, const TLogSink& log, bool testRun) : job_(job), io_(work.IO())
{
    io_.JpegCancel = job.interrupt;
    // A file refused for its name is never read: it neither waits for room nor takes any.
    if (!job.sameNameAs.isEmpty() || (!job.budget && !job.options.fastDecode)) return;
    const TImageProbe& probe = job.SourceProbe();
    if (job.options.fastDecode && !testRun && ResampledWhileDecoding(job, probe))
        io_.JpegScaleKeeps = FastDecodeKeeps(job.options.targetWidth, job.options.targetHeight);
    if (!job.budget) return;
    const int64_t need = EstimateFileMemory(job, probe, QFileInfo(job.sourcePath).size());
    if (need > job.budget->Total()) {
        log(QuotedFileName(job.name) + QStringLiteral(" je příliš velký: potřeboval by ") + MegaBytes(need) +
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

TFileTurn::~TFileTurn()
{
    if (reserved_ > 0) job_.budget->Release(reserved_);
    io_.JpegLimits.MaxDecodeMemory = 0;
    io_.JpegScaleKeeps = nullptr;
    io_.JpegCancel = nullptr;
}

TLoadResult LoadSourceFile(const TFileJob& job, TWorkImage& work, const TLogSink& log)
{
    if (!job.sameNameAs.isEmpty()) {
        log(QuotedFileName(job.name) + QStringLiteral(" (") + job.sourcePath + QStringLiteral(") má stejný název jako dříve uvedený soubor \"") +
                job.sameNameAs + QStringLiteral("\", cílový soubor se nepřepíše"),
            Error);
        return TLoadResult::Missing;
    }
    if (!QFileInfo(job.sourcePath).isFile() || !IsReadableFile(job.sourcePath.toStdString())) {
        log(QuotedFileName(job.name) + QStringLiteral(" nebyl nalezen nebo je nevhodného formátu"), Error);
        return TLoadResult::Missing;
    }
    try {
        work.IO().LoadFile(job.sourcePath.toStdString());
    } catch (const EFileError&) {
        log(QStringLiteral("Chyba při zpracování souboru \"") + job.name + QLatin1Char('"'), Error);
        return TLoadResult::OpenFailed;
    } catch (const std::bad_alloc&) {
        log(QStringLiteral("Chyba při zpracování souboru \"") + job.name + QLatin1Char('"'), Error);
        return TLoadResult::OpenFailed;
    }
    return TLoadResult::Loaded;
}

}  // namespace velorin
