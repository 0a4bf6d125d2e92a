#pragma once
#include <QString>

#include <atomic>

#include "batch/RunOptions.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

class TMemoryBudget;

// One file's resize: where it comes from and goes to, and the settings it is done with.
struct TFileJob {
    QString name;  // as listed, without folder; every message quotes it
    QString sourcePath;
    QString targetPath;
    TRunOptions options;                 // as they stood when the file's turn came
    TResampleFilter filter = rfBicubic;  // the run's, taken when it started
    // Set when an earlier file of the run has the same name and so the same target: this file
    // is refused with an error line rather than written over the earlier one.
    QString sameNameAs;  // that earlier file's source path
    // The run's: the memory its files may take at once (none: no file waits or is refused), and
    // the flag that interrupts the file's decoding when the run must end at once.
    TMemoryBudget* budget = nullptr;
    const std::atomic<bool>* interrupt = nullptr;
};

}  // namespace velorin
