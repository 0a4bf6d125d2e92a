#pragma once
// The steps a photo's plan is carried out with (PhotoRun.cpp), each doing one thing to the work
// image or to the files; none decides anything the plan has decided.
#include <cstdint>
#include <memory>
#include <string>

#include "batch/photo/PhotoOutcome.h"
#include "batch/photo/PhotoPlan.h"
#include "batch/photo/WorkImage.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

class TAtomicFile;

// Where a step's finished file goes: renamed over its target, or, when given, handed here under
// its temporary name for the run to put in place.
using TRenameLater = std::unique_ptr<TAtomicFile>*;

// Takes what `strip` removes out of the parameters. Says which segments that
// changed; nothing when the photo holds none of it.
TChangedSegments StripMetadata(TIOParams& params, const TMetadataStrip& strip);

// A picture to be written in a format that keeps no alpha laid over white, as it looks on a page;
// in one that keeps it, left as it is.
void FitAlphaTo(TImageBuffer& picture, int32_t typeCode);
// The picture made the output's: its alpha fitted to the output's format, then cut, or resampled as
// stored to the turned box (weighted by its alpha where it hides anything; or replaced by `scaled`,
// resampled already, whose picture is taken over), then turned upright. False when memory ran out.
bool ShapePicture(TWorkImage& work, const TOutputPlan& out, TImageBuffer* scaled, TResampleFilter filter);
// The output's parameters: marked upright, its colours converted to sRGB (after the resample: a
// quarter of the pixels or fewer, and the same colours within the encoder's rounding; before the
// strip options, which may then remove the new profile as they would the old one), the resolution
// and the metadata left out. The encoder's settings go to the writer with the save.
void PrepareOutput(TWorkImage& work, const TOutputPlan& out);
// Encodes the picture by the writer of the output's format with its settings and writes the
// output, within its size limit when the plan searches the quality for it (`limit` says how).
// rrSaved or rrSaveFailed; an uncreatable target raises.
TResizeResult SaveOutput(TWorkImage& work, const TOutputPlan& out, TRenameLater renameLater, TJpegSizeResult& limit);
// The source's JPEG data turned upright without decoding, with the prepared parameters' metadata:
// rrSaved or rrSaveFailed, or rrUnchanged with nothing written when it cannot be turned perfectly.
TResizeResult TurnLosslessly(TWorkImage& work, const std::string& source, const TOutputPlan& out, TRenameLater renameLater);
// A fitting photo written again without the metadata taken out (`changed`): a JPEG around its
// unchanged compressed picture, any other format by its own writer. rrCopiedStripped, rrCopyUnsafe
// or rrCopyFailed.
TResizeResult CopyStripped(TWorkImage& work, const std::string& source, const std::string& target,
                           const TChangedSegments& changed, TRenameLater renameLater);

// The size of the file at `path`, 0 when there is none.
int64_t FileSize(const std::string& path);
// The size of what a write left at `target` or handed on.
int64_t WrittenSize(const std::string& target, TRenameLater renameLater);

}  // namespace velorin
