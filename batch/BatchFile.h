#pragma once
// What the resize run and the test run do with one file, apart from the run around it.
#include <functional>

#include <QString>

#include "batch/FileJob.h"
#include "batch/FileOutcome.h"
#include "batch/ProcessLog.h"
#include "batch/WorkImage.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

using TLogSink = std::function<void(const QString& text, LogSeverity severity)>;

struct TFileResult {
    TFileOutcome outcome = foFailed;
    bool clearWork = false;  // the work image holds a picture that should now be cleared
};

// Loads, resizes or crops, applies the options and saves one file, or copies it when it already
// fits. Errors other than a failed open or exhausted memory on load propagate to the caller.
TFileResult ProcessBatchFile(const TFileJob& job, TWorkImage& work, const TLogSink& log);
// Reports what a resize run would do with one file; a file that fits counts as copied.
TFileResult TestBatchFile(const TFileJob& job, TWorkImage& work, const TLogSink& log);

TResampleFilter FilterFromMethodIndex(int index);

}  // namespace velorin
