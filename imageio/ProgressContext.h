#pragma once
#include <cstdint>
#include <functional>

namespace velorin {

// What a load or save hands to its codec.
struct TProgressContext {
    std::function<void(int percent)> Callback;
    int32_t RowsDone = 0;
    double PercentPerRow = 0.0;
    bool* AbortFlag = nullptr;

    // The flag a codec reports through: the caller's, or one of its own when none was given.
    bool& Aborted() { return AbortFlag ? *AbortFlag : localAbort_; }

private:
    bool localAbort_ = false;
};

}  // namespace velorin
