#include "batch/photo/MemoryBudget.h"

#include <unistd.h>

#include <chrono>

namespace velorin {

bool TMemoryBudget::Reserve(int64_t bytes, const std::atomic<bool>* interrupt)
{
    // The flag is set from elsewhere, without this lock: looked at every so often.
    constexpr std::chrono::milliseconds kLook{50};
    std::unique_lock<std::mutex> lock(mutex_);
    if (bytes > total_ || interrupted_) return false;
    const uint64_t ticket = nextTicket_++;
    for (;;) {
        if (interrupt && interrupt->load()) interrupted_ = true;
        if (interrupted_ || (serving_ == ticket && used_ + bytes <= total_)) break;
        changed_.wait_for(lock, kLook);
    }
    ++serving_;  // the next in line may now try
    changed_.notify_all();
    if (interrupted_) return false;  // every waiting one gives up, so the order no longer matters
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

int64_t TMemoryBudget::DefaultBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return int64_t(1) << 30;
    return static_cast<int64_t>(pages) * pageSize / 2;
}

}  // namespace velorin
