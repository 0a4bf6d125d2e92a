#pragma once
// What the resize run does with one file, apart from the run around it.
#include "batch/FileJob.h"
#include "batch/FileOutcome.h"
#include "batch/WorkImage.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

// Loads, resizes or crops, applies the options and saves one file, or copies it when it already
// fits. Errors other than a failed open or exhausted memory on load propagate to the caller.
TFileResult ProcessBatchFile(const TFileJob& job, TWorkImage& work, const TLogSink& log);

// The filter of the window's method list, by its index; rfNone for none.
TResampleFilter FilterFromMethodIndex(int index);

}  // namespace velorin
