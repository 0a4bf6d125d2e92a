#pragma once
#include <cstdint>

namespace velorin {

// What became of one file of a run; for the test run, what would.
enum TFileOutcome : uint8_t {
    foResized,    // scaled or cropped and written
    foCopied,     // it fits: copied unchanged
    foUnchanged,  // it fits and the target is the source: nothing written
    foFailed,     // an error line
};

}  // namespace velorin
