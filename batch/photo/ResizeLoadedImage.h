#pragma once
// The steps of one resize once its picture is loaded into the work image. The resize run and the
// single-image command share them; each words the outcome in its own texts.
#include <cstdint>
#include <memory>

#include "batch/photo/FileJob.h"
#include "batch/photo/SizeRules.h"
#include "batch/photo/WorkImage.h"

namespace velorin {

class TAtomicFile;

enum TResizeResult : uint8_t {
    rrUnchanged,   // it fits and the target is the source: nothing is written
    rrCopied,      // it fits: the source's bytes now stand at the target (or wait to, see below)
    rrCopyFailed,
    rrCopiedStripped,  // it fits: written around its unchanged compressed picture, the metadata the
                       // strip options remove taken out
    rrCopyUnsafe,      // it fits, but its structure cannot be taken apart safely: nothing written
    rrSaved,       // cropped or scaled and written; a file stands at the target (or waits to)
    rrSaveFailed,  // the writer gave up, or no file stands at the target
};

// How a picture that fits was turned upright (--auto-orient) instead of being copied.
enum TFittingTurn : uint8_t {
    ftNone,
    ftLossless,   // its JPEG data turned without decoding
    ftReencoded,  // the decoded picture turned and saved
};

struct TResizeOutcome {
    TResizeResult result = rrUnchanged;
    TSize size{0, 0};  // for rrSaved and rrSaveFailed: as computed, a side of 0 included
    TFittingTurn fittingTurn = ftNone;
    // With a size limit: the JPEG size search (no encodes for another format), and whether the
    // picture fitted the target size but its file did not fit the limit, and so was encoded again.
    TJpegSizeResult limit{};
    bool rewrittenForSize = false;
    int64_t fileSize = 0;  // of the file at the target, for rrSaved, rrCopied and rrUnchanged
};

// The job has a size limit, its source file is larger and its target is a JPEG: a photo that fits
// the target size is then encoded again within the limit instead of copied.
bool OverSizeLimit(const TFileJob& job);

// A picture that fits into the target size is copied byte for byte, or left alone when
// `targetIsSource` (each caller compares the paths in its own way), unless OverSizeLimit. When the
// options strip metadata from such photos too and the photo holds some (StripFromCopy), it is
// written again without that metadata, also over itself: a JPEG around its unchanged compressed
// picture, any other format by its own writer, which writes no metadata. A larger one is cut or
// scaled by the job's filter, or replaced by `scaled` when it was resampled while it was loaded; it
// then gets the sRGB conversion, quality, JPEG mode, 72 DPI, metadata and location options of the
// job and is saved, within the size limit when there is one. An error raised by the save (the
// target cannot be created) propagates. With `renameLater` the copy or the saved file is left
// finished under its temporary name and handed there instead of renamed over the target.
// With --auto-orient the sizes are those of the upright picture, a picture not stored upright is
// turned (`scaled` by `scaledTurn`, the turn its size was fitted for) and its metadata say so; one
// that fits is turned and written instead of copied, also over its source.
TResizeOutcome ResizeLoadedImage(TWorkImage& work, const TFileJob& job, bool targetIsSource,
                                 TImageBuffer* scaled = nullptr, int scaledTurn = 1,
                                 std::unique_ptr<TAtomicFile>* renameLater = nullptr);

// Takes out of a fitting photo's parameters the metadata the options remove from photos that fit as
// well: the location always when it is to go, EXIF and IPTC when the strip options are to reach
// copies. Says what that changed; nothing when the photo holds none of it.
TChangedSegments StripFromCopy(TIOParams& params, const TRunOptions& options);

// Whether the strip options reach photos that fit (more than the location goes from them).
bool CopyLosesMetadata(const TRunOptions& options);

// With a size limit: what a written file's line adds (the quality used and the thumbnail left out;
// empty for a format without quality), and the warning for a file at the target that is still over
// the limit, written, copied or left (empty when it is not).
QString SizeLimitNote(const TFileJob& job, const TResizeOutcome& outcome);
QString SizeLimitWarning(const TFileJob& job, const TResizeOutcome& outcome);

}  // namespace velorin
