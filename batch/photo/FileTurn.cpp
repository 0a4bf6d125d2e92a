#include "batch/photo/FileTurn.h"

#include <new>

#include "batch/log/BatchMessages.h"
#include "batch/files/FileNameBytes.h"
#include "batch/options/RunOutputs.h"
#include "batch/photo/MemoryBudget.h"
#include "batch/photo/MemoryNeed.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/io/Stream.h"

namespace velorin {

namespace {

QString MegaBytes(int64_t bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

}  // namespace

TFileTurn::TFileTurn(const TFileJob& job, TWorkImage& work, const TLogSink& log, bool testRun) : job_(job), io_(work.IO())
{
    io_.JpegCancel = job.interrupt;
    io_.JpegCmykThroughProfile = job.options.extra.srgb;
    // A file refused for its name is never read: it neither waits for room nor takes any.
    if (!job.sameNameAs.isEmpty() || (!job.budget && !job.options.fastDecode)) return;
    const TImageProbe& probe = job.SourceProbe();
    if (job.options.fastDecode && !testRun && ResampledWhileDecoding(job, probe) && PlainBox(job.options))
        io_.JpegScaleKeeps = FastDecodeKeeps(job.options.targetWidth, job.options.targetHeight);
    if (!job.budget) return;
    const int64_t need = EstimateFileMemory(job, probe, RegularFileSize(job.sourcePath));
    if (need > job.budget->Total()) {
        log(TBatchMessages::FileTooBig(job.name, MegaBytes(need), MegaBytes(job.budget->Total())), Error);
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
    io_.JpegCmykThroughProfile = false;
}

TLoadResult LoadSourceFile(const TFileJob& job, TWorkImage& work, const TLogSink& log)
{
    if (!job.sameNameAs.isEmpty()) {
        log(TBatchMessages::FileSameName(job.name, PathFromBytes(job.sourcePath), job.sameNameAs), Error);
        return TLoadResult::Missing;
    }
    if (!IsRegularFilePath(job.sourcePath) || !IsReadableFile(job.sourcePath)) {
        log(TBatchMessages::FileNotFound(job.name), Error);
        return TLoadResult::Missing;
    }
    try {
        work.IO().LoadFile(job.sourcePath);
    } catch (const EFileError&) {
        log(TBatchMessages::FileDamaged(job.name), Error);
        return TLoadResult::OpenFailed;
    } catch (const std::bad_alloc&) {
        log(TBatchMessages::FileDamaged(job.name), Error);
        return TLoadResult::OpenFailed;
    }
    // Decoded all the same, with gray where data were missing: written, but never in silence.
    if (!work.IO().Aborted() && work.IO().IOParams().JpegPictureDamaged) log(TBatchMessages::FilePictureDamaged(job.name), Warning);
    return TLoadResult::Loaded;
}

}  // namespace velorin
