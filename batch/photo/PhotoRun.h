#pragma once
// One photo of a run from its plan (PhotoPlan.h) to its written file: decide, load, carry out.
#include "batch/photo/FileJob.h"
#include "batch/photo/FileOutcome.h"
#include "batch/photo/PhotoOutcome.h"
#include "batch/photo/PhotoPlan.h"
#include "batch/photo/PhotoSteps.h"
#include "batch/photo/WorkImage.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

// Loads the file, plans it and carries the plan out: copied, left, turned or resized and saved.
// A target that cannot be created gives the file its error line and sets `endsRun`. Other errors
// than that and a failed open or exhausted memory on load propagate to the caller. For a job with
// `renameLater` the written file and its line wait in `rename`.
TFileResult ProcessBatchFile(const TFileJob& job, TWorkImage& work, const TLogSink& log);
// Renames a waiting file over its target and logs its line, or its error line when that fails;
// what became of the file.
TFileOutcome PutInPlace(TPendingRename& rename, const TLogSink& log);

// What the load found of the job's photo, with what the job knows of it.
TPhotoFacts LoadedFacts(const TFileJob& job, const TIOParams& params, bool targetIsSource);
// The plan of a loaded photo. Its metadata are asked what copies lose only for a photo that is to
// stay as it is, as nothing else depends on it; the parameters then lose it, and `changed` says
// which segments that changed.
TPhotoPlan PlanLoadedPhoto(TPhotoFacts& facts, TIOParams& params, const TRunOptions& options, TChangedSegments& changed);
// Carries out the plan of a photo loaded into the work image; `scaled` is the picture resampled
// while it was loaded, when it was. An error raised by a save (the target cannot be created)
// propagates, and EFOpenError when the source went before a step that reads it again.
TResizeOutcome CarryOutPlan(TWorkImage& work, const TFileJob& job, const TPhotoPlan& plan, const TChangedSegments& changed,
                            TImageBuffer* scaled = nullptr, TRenameLater renameLater = nullptr);
// The window's single-image command: the loaded photo planned and carried out as a run would.
TResizeOutcome ResizeLoadedImage(TWorkImage& work, const TFileJob& job, bool targetIsSource);

// The filter of the window's method list, by its index; rfNone for none.
TResampleFilter FilterFromMethodIndex(int index);

}  // namespace velorin
