#include "imaging/CpuInfo.h"

#include <thread>

namespace velorin {

int ProcessorCoreCount()
{
    static const int cores = [] {
        unsigned n = std::thread::hardware_concurrency();
        return n == 0 ? 1 : static_cast<int>(n);
    }();
    return cores;
}

}  // namespace velorin
