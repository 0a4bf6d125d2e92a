#pragma once
#include <QString>

#include "batch/RunOptions.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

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
};

}  // namespace velorin
