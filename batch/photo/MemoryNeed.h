#pragma once
// What one file of a run will take in memory at most, estimated from its header before it starts.
#include <cstdint>
#include <functional>

#include "batch/photo/FileJob.h"
#include "imageio/ImageProbe.h"

namespace velorin {

// The reduction the command line's fast decode asks of a JPEG it resamples while decoding: the
// smallest DCT scale that leaves at least twice the target size (for a picture scaled to fit,
// twice the target in the side that limits it).
std::function<bool(int32_t width, int32_t height)> FastDecodeKeeps(int32_t targetWidth, int32_t targetHeight);

// True when the run resamples this JPEG while decoding it, so the whole picture is never held.
bool ResampledWhileDecoding(const TFileJob& job, const TImageProbe& probe);

// Bytes: the decoder's coefficients of a multi-scan JPEG; the whole picture where the run holds it
// (a crop, another format, a picture that fits and is copied) or else the rows it resamples from;
// the result; the file's segments twice over and a fixed share for the codecs' own buffers.
int64_t EstimateFileMemory(const TFileJob& job, const TImageProbe& probe, int64_t fileBytes);

}  // namespace velorin
