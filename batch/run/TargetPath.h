#pragma once
#include <QString>

#include "batch/options/RunOptions.h"

namespace velorin {

// Where a run writes the listed file `name` (without folder, or relative to the source in a tree):
// a file of a subfolder of the source goes to the same subfolder of `destination` (which ends with
// a separator), the prefix before its own name.
QString TargetPathFor(const QString& destination, const QString& name, const TRunOptions& options);

}  // namespace velorin
