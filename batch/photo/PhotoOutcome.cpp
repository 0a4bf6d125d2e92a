/*
 * Decides when the strip options reach copied photos and when a size limit calls for a note or a
 * warning, leaving the wording to TBatchMessages.
 */
#include "batch/photo/PhotoOutcome.h"

#include "batch/log/BatchMessages.h"

namespace velorin {

bool CopyLosesMetadata(const TRunOptions& o) { return o.extra.stripCopies && (o.stripExif || o.stripIptc); }

QString SizeLimitNote(const TFileJob& job, const TResizeOutcome& outcome)
{
    if (job.options.extra.maxSizeKB <= 0 || outcome.limit.encodes == 0) return {};
    return TBatchMessages::SizeLimitNote(outcome.limit.quality, outcome.limit.thumbnailDropped);
}

QString SizeLimitWarning(const TFileJob& job, const TResizeOutcome& outcome)
{
    const int limitKB = job.options.extra.maxSizeKB;
    // A KB is 1000 bytes here: with a limit of 500, a file of 500000 bytes passes and one of
    // 500001 goes on.
    if (limitKB <= 0 || outcome.fileSize <= static_cast<int64_t>(limitKB) * 1000) return {};
    if (outcome.result == rrCopyFailed || outcome.result == rrSaveFailed) return {};
    // Only a search that encoded something has a quality to name.
    return outcome.limit.encodes > 0
               ? TBatchMessages::FileOverSizeLimitAtFloor(job.name, outcome.limit.quality, outcome.fileSize, limitKB)
               : TBatchMessages::FileOverSizeLimit(job.name, outcome.fileSize, limitKB);
}

}  // namespace velorin
