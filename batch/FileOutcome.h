#pragma once
#include <QString>

#include <cstdint>
#include <functional>

#include "batch/ProcessLog.h"

namespace velorin {

// What became of one file of a run; for the test run, what would.
enum TFileOutcome : uint8_t {
    foResized,    // scaled or cropped and written
    foCopied,     // it fits: copied unchanged
    foUnchanged,  // it fits and the target is the source: nothing written
    foFailed,     // an error line
    foInterrupted,  // stopped half way by the run's end: no line of its own
};

struct TFileResult {
    TFileOutcome outcome = foFailed;
    bool clearWork = false;  // the work image holds a picture that should now be cleared
};

// Where a file's lines go.
using TLogSink = std::function<void(const QString& text, LogSeverity severity)>;

}  // namespace velorin
