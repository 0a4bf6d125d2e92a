#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <QStringList>

namespace velorin {

// For each file of a run, the earlier files that must be finished before it may start: those that
// write what it reads (a later file's source is an earlier file's target), that read what it writes,
// and that write what it writes. reads[k] and writes[k] are the keys of file k's source and target
// (FileIdentity.h); two keys that are equal name one file.
std::vector<std::vector<int>> FilesToWaitFor(const std::vector<QStringList>& reads, const std::vector<QStringList>& writes);

// The order in which parallel jobs take the files: the list's, except that the last `tail` files go
// largest first, so that the jobs end together instead of one finishing a big photo alone, and that
// a file waits for the files it depends on. The log still follows the list. Used by one thread.
class TJobOrder {
public:
    TJobOrder(int count, int tail, std::function<int64_t(int index)> sizeOf, std::vector<std::vector<int>> waitsFor = {});

    // The next file that may start now, given which files are finished (none is waited for when
    // `finished` is empty) and that files from `before` on may not start yet; -1 when none may
    // start yet or every file has been taken.
    int Next(const std::function<bool(int index)>& finished = {}, int before = std::numeric_limits<int>::max());
    bool AllTaken() const { return takenCount_ == static_cast<int>(taken_.size()); }

private:
    bool Ready(int k, const std::function<bool(int)>& finished) const;

    std::function<int64_t(int)> sizeOf_;
    std::vector<std::vector<int>> waitsFor_;
    std::vector<bool> taken_;
    int tail_;
    int first_ = 0, takenCount_ = 0;
};

}  // namespace velorin
