#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace velorin {

// The order in which parallel jobs take the files: the list's, except that the last `tail` files go
// largest first, so that the jobs end together instead of one finishing a big photo alone. The log
// still follows the list. Not thread-safe: the caller holds its lock around Next.
class TJobOrder {
public:
    TJobOrder(int count, int tail, std::function<int64_t(int index)> sizeOf);

    // The next file to process, or -1 when every file has been taken.
    int Next();

private:
    std::function<int64_t(int)> sizeOf_;
    std::vector<bool> taken_;
    int tail_;
    int first_ = 0, takenCount_ = 0;
};

}  // namespace velorin
