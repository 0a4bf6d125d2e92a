#include "batch/JobOrder.h"

#include <utility>

namespace velorin {

TJobOrder::TJobOrder(int count, int tail, std::function<int64_t(int)> sizeOf)
    : sizeOf_(std::move(sizeOf)), taken_(static_cast<size_t>(count > 0 ? count : 0), false), tail_(tail)
{
}

int TJobOrder::Next()
{
    const int n = static_cast<int>(taken_.size());
    if (takenCount_ == n) return -1;
    int k = first_;
    if (n - takenCount_ <= tail_) {
        int64_t largest = -1;
        for (int j = first_; j < n; ++j) {
            if (taken_[j]) continue;
            const int64_t size = sizeOf_(j);
            if (size > largest) {
                largest = size;
                k = j;
            }
        }
    }
    taken_[k] = true;
    ++takenCount_;
    while (first_ < n && taken_[first_]) ++first_;
    return k;
}

}  // namespace velorin
