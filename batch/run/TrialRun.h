#pragma once
// What a resize run would write for one photo, made by the run's own step for that photo into a
// folder of the caller's: whatever the run does with a photo, and every option it takes, is what
// comes out here. Nothing is written anywhere else.
#include <QString>
#include <QStringList>

#include <atomic>

#include "batch/options/RunOptions.h"
#include "batch/photo/FileOutcome.h"

namespace velorin {

struct TTrialResult {
    TFileOutcome outcome = foFailed;
    QString written;    // the file written into the folder; empty when none was
    QStringList lines;  // the photo's log lines, as the run would log them
};

// Runs the photo at `source` through the resize run's step with `options` into `folder`, which
// should be empty; `interrupt` set stops its decoding. Errors the run would end on are given as
// a line.
TTrialResult RunTrial(const QString& source, const QString& folder, const TRunOptions& options,
                      const std::atomic<bool>* interrupt = nullptr);

}  // namespace velorin
