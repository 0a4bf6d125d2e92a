#pragma once
// One photo of a run from its plan (PhotoPlan.h) to its written file: decide, load, carry out.
#include "batch/photo/FileJob.h"
#include "batch/photo/FileOutcome.h"
#include "batch/photo/OutputName.h"
#include "batch/photo/PhotoOutcome.h"
#include "batch/photo/PhotoPlan.h"
#include "batch/photo/PhotoSteps.h"
#include "batch/photo/WorkImage.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

// Loads the file, plans it and carries the plan out: copied, left, turned or resized and saved.
// A target that cannot be created gives the file its error line and sets `endsRun`. Other errors
// than that and a failed open or exhausted memory on load propagate to the caller. For a job with
// `renameLater` the written files and their lines wait in `renames`.
TFileResult ProcessBatchFile(const TFileJob& job, TWorkImage& work, const TLogSink& log);
// Renames a waiting file over its target and logs its line, or its error line when that fails;
// what became of the file.
TFileOutcome PutInPlace(TPendingRename& rename, const TLogSink& log);
// Of two outcomes of one photo's outputs, the one its line count goes by: failed, then resized,
// then copied.
TFileOutcome WorseOutcome(TFileOutcome a, TFileOutcome b);
// The waiting files of one photo put in place in their order, each with its lines; `outcome` is
// what the photo came to before, failed when one of them fails.
TFileOutcome PutInPlace(std::vector<std::unique_ptr<TPendingRename>>& renames, TFileOutcome outcome, const TLogSink& log);

// The job of one --output: its size and settings as the run's options, its target in its
// subfolder with its format's extension; its template names it once the photo is loaded.
TFileJob OutputJob(const TFileJob& given, const TOutputRecipe& recipe);

// The job's target named by the run's --name and --existing, the photo loaded.
TNamedTarget TargetOf(const TFileJob& job, const TIOParams& params);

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
