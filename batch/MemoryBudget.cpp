#include "batch/MemoryBudget.h"

#include <unistd.h>

namespace velorin {

bool TMemoryBudget::Reserve(int64_t bytes)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (bytes > total_ || cancelled_) return false;
    const uint64_t ticket = nextTicket_++;
    changed_.wait(lock, [&] { return cancelled_ || (serving_ == ticket && used_ + bytes <= total_); });
    ++serving_;  // the next in line may now try, whether this one got its bytes or the run stops
    changed_.notify_all();
    if (cancelled_) return false;
    used_ += bytes;
    return true;
}

void TMemoryBudget::Release(int64_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    used_ -= bytes;
    changed_.notify_all();
}

int TMemoryBudget::Waiting()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(nextTicket_ - serving_);
}

void TMemoryBudget::Cancel()
{
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
}

int64_t TMemoryBudget::DefaultBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return int64_t(1) << 30;
    return static_cast<int64_t>(pages) * pageSize / 2;
}

}  // namespace velorin
