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
};

}  // namespace velorin
