#pragma once
// What the test run reports for one file, apart from the run around it.
#include <cstdint>

#include "batch/photo/FileJob.h"
#include "batch/photo/FileOutcome.h"
#include "batch/photo/WorkImage.h"

namespace velorin {

// How the test run decodes a file: reduced by libjpeg's DCT scaling, which still reads every
// coefficient, or whole as the resize run does.
enum TTestDecode : uint8_t { tdReduced, tdWhole };

// Reports what a resize run would do with one file; a file that fits counts as copied.
TFileResult TestBatchFile(const TFileJob& job, TWorkImage& work, const TLogSink& log, TTestDecode decode = tdReduced);

}  // namespace velorin
