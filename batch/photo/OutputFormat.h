#pragma once
// Which format a photo is written in, and the name it is written under.
#include <QString>

#include <cstdint>

#include "batch/options/ExtraOptions.h"  // TOutputChoice

namespace velorin {

// The registry type code a photo of `sourceTypeCode` is written as.
int32_t OutputTypeFor(int32_t sourceTypeCode, int choice);

// The name a photo is written under: `name` itself when its extension already belongs to the
// output's format, else with the extension (after the last "/" and ".", added when there is none)
// in the output format's usual lower-case form: IMG_0001.HEIC as JPEG is IMG_0001.jpg.
QString TargetFileName(const QString& name, int32_t outputTypeCode);

// The name an output with its own `format` (a writable extension, any case; empty: the run's)
// writes `name` under, by the same rule: a.JPEG stays a.JPEG as jpg, a.heic as jpeg is a.jpg.
QString RecipeFileName(const QString& name, const QString& format);

// Both for a source known by its name (the codec its extension picks, as a load does): the name
// it is written under with the --format choice. Two sources that give one target name are two of
// one name for the run.
QString TargetNameFor(const QString& name, int choice);

// The format a file of this name is written in, as the log names it: JPEG, WebP, AVIF, PNG.
QString OutputFormatName(const QString& path);

}  // namespace velorin
