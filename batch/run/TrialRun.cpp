/*
 * Puts one photo through ProcessBatchFile with a job built from the caller's options, collecting
 * its log lines in the result. The written file is then found by listing the folder, not taken
 * from the job's target path.
 */
#include "batch/run/TrialRun.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

#include "batch/files/FileNameBytes.h"
#include "batch/photo/PhotoRun.h"
#include "batch/photo/WorkImage.h"
#include "batch/run/TargetPath.h"

namespace velorin {

TTrialResult RunTrial(const QString& source, const QString& folder, const TRunOptions& options, const std::atomic<bool>* interrupt)
{
    TTrialResult result;
    TFileJob job;
    job.name = QFileInfo(source).fileName();
    job.sourcePath = PathBytes(source);
    job.options = options;
    job.options.usePrefix = false;  // the name is the folder's business, not the picture's
    job.targetPath = PathBytes(TargetPathFor(QDir::cleanPath(folder) + QLatin1Char('/'), job.name, job.options));
    job.filter = FilterFromMethodIndex(options.methodIndex);
    job.interrupt = interrupt;
    TWorkImage work;
    try {
        const TFileResult done = ProcessBatchFile(job, work, [&](const QString& text, LogSeverity) { result.lines << text; });
        result.outcome = done.outcome;
        // Thrown again here so that an error handed back and one thrown by the step both end as
        // foFailed with a last line; earlier lines stay.
        if (done.endsRun) std::rethrow_exception(done.endsRun);
    } catch (const std::exception& e) {
        result.outcome = foFailed;
        result.lines << QString::fromUtf8(e.what());
    }
    // What the step wrote, under whatever name it chose.
    const QFileInfoList written = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    // A file already in the folder would make the count two and leave the path empty.
    if (result.outcome != foFailed && written.size() == 1) result.written = written.first().absoluteFilePath();
    return result;
}

}  // namespace velorin
