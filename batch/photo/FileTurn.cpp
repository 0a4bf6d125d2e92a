#include "batch/photo/FileTurn.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "batch/log/BatchMessages.h"
#include "batch/files/FileNameBytes.h"
#include "batch/files/SourceFiles.h"
#include "batch/files/TargetFolders.h"
#include "batch/options/RunOutputs.h"
#include "batch/photo/MemoryBudget.h"
#include "batch/photo/MemoryNeed.h"
#include "imageio/BuiltInCodecs.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/ImageProbe.h"
#include "imageio/io/Stream.h"
#include "imageio/jpeg/JpegTrailer.h"

namespace velorin {

namespace {

QString MegaBytes(int64_t bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

// A file that is there but that the user may not read (its rights changed since it was listed).
bool ThereButUnreadable(const std::string& path)
{
    return IsRegularFilePath(path) && faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0 && errno == EACCES;
}

}  // namespace

TFileTurn::TFileTurn(const TFileJob& job, TWorkImage& work, const TLogSink& log, bool testRun) : job_(job), io_(work.IO())
{
    io_.JpegCancel = job.interrupt;
    io_.JpegCmykThroughProfile = job.options.extra.srgb;
    // A file refused for its name is never read: it neither waits for room nor takes any.
    if (!job.sameNameAs.isEmpty() || !job.replacesSource.isEmpty() || (!job.budget && !job.options.fastDecode)) return;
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
    if (!job.replacesSource.isEmpty()) {
        log(TBatchMessages::FileWouldReplaceSource(job.name, job.replacesSource), Error);
        return TLoadResult::Missing;
    }
    if (!IsRegularFilePath(job.sourcePath) || !IsReadableFile(job.sourcePath)) {
        log(TBatchMessages::FileNotFound(job.name), Error);
        return TLoadResult::Missing;
    }
    if (ThereButUnreadable(job.sourcePath)) {
        log(TBatchMessages::FileUnreadable(job.name), Error);
        return TLoadResult::Missing;
    }
    if (job.options.extra.keepDates) job.SourceTimes();  // before the source is opened
    try {
        work.IO().LoadFile(job.sourcePath);
    } catch (const EFileError&) {
        log(NotLoadedLine(job), Error);
        return TLoadResult::OpenFailed;
    } catch (const std::bad_alloc&) {
        log(TBatchMessages::FileDamaged(job.name), Error);
        return TLoadResult::OpenFailed;
    }
    // Looked for only in a photo that may be copied, fitting the box either way up: any other is
    // written anew, which ends at its end of image.
    TIOParams& params = work.IO().IOParams();
    const int64_t w = params.ImageWidth, h = params.ImageHeight, boxW = job.options.targetWidth, boxH = job.options.targetHeight;
    const bool mayBeCopied = (w <= boxW && h <= boxH) || (h <= boxW && w <= boxH);
    params.TrailerHoldsLocation = job.options.extra.stripGps && params.LastFileType == kTypeJpeg && mayBeCopied &&
                                  JpegTrailerHoldsLocation(job.sourcePath);
    // Decoded all the same, with gray where data were missing: written, but never in silence.
    if (!work.IO().Aborted() && params.JpegPictureDamaged) log(TBatchMessages::FilePictureDamaged(job.name), Warning);
    // What of a phone's or the web's photo the written file will not hold, once for the file (the
    // pictures left out are told where a file is written: a copy keeps them).
    if (!work.IO().Aborted() && params.HdrToneMapped) log(TBatchMessages::FileHdrToneMapped(job.name), Warning);
    return TLoadResult::Loaded;
}

namespace {

// A format as the line of a misnamed file names it; HEIC, HEIF and AVIF, which one reader takes
// alike, as one.
QString FormatFamily(int32_t typeCode)
{
    switch (typeCode) {
    case kTypeJpeg: return QStringLiteral("JPEG");
    case kTypePng: return QStringLiteral("PNG");
    case kTypeTiff: return QStringLiteral("TIFF");
    case kTypeBmp: return QStringLiteral("BMP");
    case kTypePnm: return QStringLiteral("PNM");
    case kTypeHeif:
    case kTypeAvif: return QStringLiteral("HEIC/HEIF/AVIF");
    case kTypeWebp: return QStringLiteral("WebP");
    default: return {};
    }
}

}  // namespace

QString NotLoadedLine(const TFileJob& job)
{
    if (RegularFileSize(job.sourcePath) == 0 && IsRegularFilePath(job.sourcePath)) return TBatchMessages::FileEmpty(job.name);
    const QString named = FormatFamily(TypeCodeOfName(job.sourcePath)), found = FormatFamily(TypeCodeOfContent(job.sourcePath));
    if (!named.isEmpty() && !found.isEmpty() && named != found) return TBatchMessages::FileOtherFormat(job.name, named, found);
    if (ContainerCutShort(job.sourcePath)) return TBatchMessages::FileCutShort(job.name);
    return TBatchMessages::FileDamaged(job.name);
}

QString SourceNotReopened(const TFileJob& job)
{
    return ThereButUnreadable(job.sourcePath) ? TBatchMessages::FileUnreadable(job.name) : TBatchMessages::FileNotFound(job.name);
}

QString PrepareTargetFolder(const TFileJob& job)
{
    if (!job.folders) return {};
    const TTargetFolders::TPrepared prepared = job.folders->Prepare(FolderOfPath(job.targetPath));
    switch (prepared.state) {
    case TTargetFolders::TState::Ready: return {};
    case TTargetFolders::TState::Link: return TBatchMessages::FolderIsLink(job.name, prepared.link);
    case TTargetFolders::TState::NotMade: break;
    }
    return TBatchMessages::FolderNotMade(job.name, SubfolderOf(job.name).chopped(1));
}

}  // namespace velorin
