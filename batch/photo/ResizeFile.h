#pragma once
// What the resize run does with one file, apart from the run around it.
#include "batch/photo/FileJob.h"
#include "batch/photo/FileOutcome.h"
#include "batch/photo/WorkImage.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

// Loads, resizes or crops, applies the options and saves one file, or copies it when it already
// fits. A target that cannot be created gives the file its error line and sets `endsRun`. Other
// errors than that and a failed open or exhausted memory on load propagate to the caller. For a
// job with `renameLater` the written file and its line wait in `rename`.
TFileResult ProcessBatchFile(const TFileJob& job, TWorkImage& work, const TLogSink& log);
// Renames a waiting file over its target and logs its line, or its error line when that fails;
// what became of the file.
TFileOutcome PutInPlace(TPendingRename& rename, const TLogSink& log);

// The filter of the window's method list, by its index; rfNone for none.
TResampleFilter FilterFromMethodIndex(int index);

}  // namespace velorin
