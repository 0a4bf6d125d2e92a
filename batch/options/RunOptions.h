#pragma once
#include <QString>

#include "batch/log/BatchMessages.h"
#include "batch/options/ExtraOptions.h"

namespace velorin {

// The settings a run takes from its host's controls, as they stand at one moment. A run reads
// them when it starts, for its opening lines and its resampling method, and again when each
// file starts, so that a control changed during a run acts on the files that follow.
struct TRunOptions {
    int targetWidth = 640;
    int targetHeight = 480;
    int quality = 75;
    int methodIndex = 2;  // -1 when none is selected
    QString methodText = TBatchMessages::MethodName(2);
    bool crop = false;
    bool dpi72 = false;
    bool stripExif = false;
    bool stripIptc = false;
    bool usePrefix = false;
    QString prefix = QStringLiteral("N_");
    // The command line's --fast-decode: a JPEG resampled while decoding is first reduced by the
    // decoder (see FastDecodeKeeps). The window keeps the exact road.
    bool fastDecode = false;
    // The options of the "Další volby…" dialog and their command-line forms.
    TExtraOptions extra;
};

}  // namespace velorin
