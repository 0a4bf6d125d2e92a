#pragma once
// What a run writes of each photo: its outputs, each with everything it leaves to the run filled
// in from the run's options, and the checks that refuse a run before it starts.
#include <QList>
#include <QString>

#include "batch/options/OutputRecipe.h"
#include "batch/options/RunOptions.h"

namespace velorin {

// The size of the run's own options: the box, cut by "Oříznout obraz", filled or padded, or the
// size options. Returns what is wrong when two ways of giving the size are chosen together.
QString RunSizeRule(const TRunOptions& options, TSizeRule& rule);

// The --output recipes, or a single one of the run's own options. Every output then has its own
// size (a box side of 0 taken from the run), quality, size limit, sharpening (0 or 1) and
// resolution (0: the source's); a name template and format stay empty where the run's naming and
// the source's format apply. Returns what is wrong: a bad recipe, two ways of giving one size, two
// outputs of one target.
QString RunOutputs(const TRunOptions& options, QList<TOutputRecipe>& outputs);

// The run's options as one output's: its size, quality, size limit, sharpening, resolution and
// name template in place of the run's, no further outputs.
TRunOptions OutputOptions(const TRunOptions& run, const TOutputRecipe& output);

// The size is the box, fitted into without enlarging: what the decoder's reduction is made for.
bool PlainBox(const TRunOptions& options);

// The resolution written: --dpi, else 72 with that option, else 0 (the source's).
int RunDpi(const TRunOptions& options);

}  // namespace velorin
