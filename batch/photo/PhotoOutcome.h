#pragma once
// What carrying out a photo's plan came to. The resize run and the single-image command each word
// it in their own texts; the size limit's note and warning they share.
#include <QString>

#include <cstdint>

#include "batch/photo/FileJob.h"
#include "batch/photo/SizeRules.h"
#include "imageio/jpeg/JpegSizeSearch.h"

namespace velorin {

enum TResizeResult : uint8_t {
    rrUnchanged,   // it fits and the target is the source: nothing is written
    rrCopied,      // it fits: the source's bytes now stand at the target (or wait to)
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
    // With a size limit: the quality search (no encodes for a format without quality), and whether
    // the picture fitted the target size but its file did not fit the limit, and so was encoded again.
    TJpegSizeResult limit{};
    bool rewrittenForSize = false;
    int64_t fileSize = 0;  // of the file at the target, for rrSaved, rrCopied and rrUnchanged
};

// Whether the strip options reach photos that fit (more than the location goes from them).
bool CopyLosesMetadata(const TRunOptions& options);

// With a size limit: what a written file's line adds (the quality used and the thumbnail left out;
// empty for a format without quality), and the warning for a file at the target that is still over
// the limit, written, copied or left (empty when it is not).
QString SizeLimitNote(const TFileJob& job, const TResizeOutcome& outcome);
QString SizeLimitWarning(const TFileJob& job, const TResizeOutcome& outcome);

}  // namespace velorin
