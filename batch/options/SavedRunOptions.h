#pragma once
// A run's options as the settings file keeps them: the window's own controls under keys of their
// own in a section (the window's "Konfigurace", or a preset's), the further options in theirs.
#include <QString>
#include <QStringList>

#include "batch/options/IniFile.h"
#include "batch/options/RunOptions.h"

namespace velorin {

// The keys of the window's own controls, the resampling method's among them.
TIniValues RunOptionValues(const TRunOptions& options);
// The options kept in `section`, the further ones in `extraSection`. A key that is missing keeps
// the control's default; a number out of its range (a width of 5000) is brought to the nearest
// end of it, as the control's own limits would; any other value the file should not hold (edited
// by hand) keeps the default. Each value not taken as it stands adds its line to `warnings`.
TRunOptions ReadRunOptions(const TIniFile& ini, const QString& section, const QString& extraSection,
                           QStringList* warnings = nullptr);

}  // namespace velorin
