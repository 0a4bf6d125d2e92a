#pragma once
// What happens to one photo, decided before anything is done to it: from what is known of the
// photo (its facts) and the run's options, one function without any I/O. The resize run, the test
// run and the window's single-image command carry the same plan out (PhotoRun.h, TestFile.h).
#include <cstdint>
#include <string>
#include <vector>

#include "batch/options/RunOptions.h"
#include "batch/photo/SizeRules.h"
#include "imageio/EncoderSettings.h"

namespace velorin {

// What is known of the photo when its plan is made.
struct TPhotoFacts {
    // From the header probe before the load; after the load, from what the load read.
    int32_t typeCode = 0;     // the source's codec; 0 for none
    TSize stored{0, 0};       // the picture as stored
    int32_t orientation = 0;  // its EXIF orientation; 0 without EXIF
    int64_t sourceBytes = 0;  // the source file's size
    bool targetIsSource = false;  // the target names the source (the same file under any name)
    std::string targetPath;       // the job's target, as bytes
    // Known only once the metadata are loaded, and asked only for a photo that fits upright and
    // within the size limit (planned paCopy or paUnchanged while it is false): whether taking the
    // plan's copyStrip out of its metadata changes anything.
    bool copyStrips = false;
};

// The metadata a written or copied file leaves out.
struct TMetadataStrip {
    bool exif = false;
    bool iptc = false;      // IPTC and the other metadata
    bool location = false;  // GPS, wherever the metadata hold it
    bool Any() const { return exif || iptc || location; }
    bool operator==(const TMetadataStrip&) const = default;
};

enum TPhotoAction : uint8_t {
    paUnchanged,     // it fits, its target is the source and nothing is to be stripped: nothing written
    paCopy,          // it fits: copied byte for byte
    paCopyStripped,  // it fits, but holds metadata copies lose: a JPEG written around its unchanged
                     // compressed picture, any other format by its writer (which writes no metadata)
    paTurnLossless,  // it fits but is stored turned: its JPEG data turned without decoding; where
                     // that cannot be done perfectly, outputs[0] is written instead
    paWrite,         // decoded and written as `outputs` say
};

enum TSizeMode : uint8_t {
    smKeep,  // its own size: it fits, and is turned or written again within the size limit
    smFit,   // scaled into the box, the aspect ratio kept
    smCrop,  // the centre cut of the box
};

// One file written from the decoded photo.
struct TOutputPlan {
    TSize box{0, 0};
    TSizeMode mode = smKeep;
    TSize size{0, 0};  // upright, as written; a side of 0 makes the write fail
    int turn = 1;      // the EXIF orientation value the picture is turned upright from (1: none)
    bool srgb = false;           // colours with another ICC profile converted to sRGB
    int32_t typeCode = 0;        // the written format; 0 for none, which no writer takes
    TEncoderSettings encoder;
    int32_t dpi = 0;             // the resolution written; 0 keeps the source's
    TMetadataStrip strip;
    int64_t maxBytes = 0;        // the size limit; 0 for none. A file over it is warned of in any format
    bool searchQuality = false;  // the writer lowers its quality to keep within maxBytes
    bool rewrittenForSize = false;  // it fits, but its source is over the limit: encoded again
    std::string targetPath;
    bool operator==(const TOutputPlan&) const = default;
};

struct TPhotoPlan {
    TPhotoAction action = paWrite;
    int turn = 1;         // the photo's turn upright (1 without --auto-orient)
    TSize upright{0, 0};  // its size once upright
    bool fits = false;    // upright, it fits the box
    TMetadataStrip copyStrip;         // what a copy of it leaves out
    std::vector<TOutputPlan> outputs;  // for paWrite and paTurnLossless; one today
    bool operator==(const TPhotoPlan&) const = default;
};

TPhotoPlan PlanPhoto(const TPhotoFacts& facts, const TRunOptions& options);

// The run's targets are named with a prefix that names a path (changed while the run went): each
// file would be written elsewhere, and is refused before anything of it is read.
bool NameRefused(const TRunOptions& options);

// The strip options as they reach copies (more than the location only with --strip-copies).
TMetadataStrip CopyStrip(const TRunOptions& options);

}  // namespace velorin
