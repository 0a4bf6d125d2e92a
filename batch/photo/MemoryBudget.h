#pragma once
// The memory a run's files may take at once. A file reserves what it is estimated to need before
// it starts and gives it back when it ends. Reservations are granted in the order they were asked
// for, so a large file does not wait for ever behind small ones that keep slipping in.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace velorin {

class TMemoryBudget {
public:
    explicit TMemoryBudget(int64_t bytes) : total_(bytes) {}
    TMemoryBudget(const TMemoryBudget&) = delete;
    TMemoryBudget& operator=(const TMemoryBudget&) = delete;

    int64_t Total() const { return total_; }
    // Waits until `bytes` fit in what is left and takes them. False at once for more than the whole
    // budget; false, for this and every later reservation, once `interrupt` is set: the run ends.
    bool Reserve(int64_t bytes, const std::atomic<bool>* interrupt = nullptr);
    void Release(int64_t bytes);
    // Reservations waiting for their turn or for room.
    int Waiting();

    // Half of the physical memory; 1 GiB when it cannot be learned.
    static int64_t DefaultBytes();

private:
    const int64_t total_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int64_t used_ = 0;
    uint64_t nextTicket_ = 0, serving_ = 0;  // the order of the reservations
    bool interrupted_ = false;
};

}  // namespace velorin
