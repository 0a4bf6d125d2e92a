#pragma once
// A run's options as the settings file keeps them: the window's own controls under keys of their
// own in a section (the window's "Konfigurace", or a preset's), the further options in theirs.
#include <QString>

#include "batch/options/IniFile.h"
#include "batch/options/RunOptions.h"

namespace velorin {

// The keys of the window's own controls, the resampling method's among them.
TIniValues RunOptionValues(const TRunOptions& options);
// The options kept in `section`, the further ones in `extraSection`. A key that is missing, or
// holds what the control could not show (a width of 5000), keeps the control's default.
TRunOptions ReadRunOptions(const TIniFile& ini, const QString& section, const QString& extraSection);

}  // namespace velorin
