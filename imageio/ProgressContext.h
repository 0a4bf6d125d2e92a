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
};

}  // namespace velorin
