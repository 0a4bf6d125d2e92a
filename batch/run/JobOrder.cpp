/*
 * Works out which earlier files each file must wait for, and hands out file indexes one at a time.
 * FilesToWaitFor gives the lists that TJobOrder checks through Ready on each Next call. An index
 * is marked when handed out, so it comes only once.
 */
#include "batch/run/JobOrder.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace velorin {

std::vector<std::vector<int>> FilesToWaitFor(const std::vector<QStringList>& reads, const std::vector<QStringList>& writes)
{
    const int n = static_cast<int>(std::min(reads.size(), writes.size()));
    std::vector<std::vector<int>> waits(static_cast<size_t>(n));
    // Per key, the last file that wrote it and the files that read it since; earlier readers and
    // writers are waited for through that last writer.
    QHash<QString, int> lastWriter;
    QHash<QString, std::vector<int>> readersSince;
    // With file 0 writing A, files 1 and 2 reading it and file 3 writing it again, the waits are
    // {}, {0}, {0} and {0, 1, 2}.
    for (int k = 0; k < n; ++k) {
        std::vector<int>& w = waits[static_cast<size_t>(k)];
        for (const QString& key : reads[k])
            if (auto it = lastWriter.constFind(key); it != lastWriter.cend()) w.push_back(*it);
        for (const QString& key : writes[k]) {
            if (auto it = lastWriter.constFind(key); it != lastWriter.cend()) w.push_back(*it);
            if (auto it = readersSince.constFind(key); it != readersSince.cend()) w.insert(w.end(), it->begin(), it->end());
        }
        std::sort(w.begin(), w.end());
        w.erase(std::unique(w.begin(), w.end()), w.end());
        // Recorded only after the waits are gathered, so that a file never waits for itself.
        for (const QString& key : reads[k]) readersSince[key].push_back(k);
        for (const QString& key : writes[k]) {
            lastWriter.insert(key, k);
            readersSince.remove(key);
        }
    }
    return waits;
}

TJobOrder::TJobOrder(int count, int tail, std::function<int64_t(int)> sizeOf, std::vector<std::vector<int>> waitsFor)
    : sizeOf_(std::move(sizeOf)), waitsFor_(std::move(waitsFor)), taken_(static_cast<size_t>(count > 0 ? count : 0), false),
      tail_(tail)
{
}

bool TJobOrder::Ready(int k, const std::function<bool(int)>& finished) const
{
    if (!finished || static_cast<size_t>(k) >= waitsFor_.size()) return true;
    for (int j : waitsFor_[static_cast<size_t>(k)])
        if (!finished(j)) return false;
    return true;
}

int TJobOrder::Next(const std::function<bool(int)>& finished, int before)
{
    const int all = static_cast<int>(taken_.size());
    const int n = std::min(all, before);
    if (takenCount_ == all) return -1;
    int k = -1;
    // With 10 files and a tail of 4, the first six go in list order; from then on the largest
    // ready file is picked.
    if (all - takenCount_ <= tail_) {
        // Starting below zero lets a file of size 0 be picked too; among equal sizes the earliest
        // wins.
        int64_t largest = -1;
        for (int j = first_; j < n; ++j) {
            if (taken_[j] || !Ready(j, finished)) continue;
            const int64_t size = sizeOf_(j);
            if (size > largest) {
                largest = size;
                k = j;
            }
        }
    } else {
        for (int j = first_; j < n && k < 0; ++j)
            if (!taken_[j] && Ready(j, finished)) k = j;
    }
    // Nothing is marked here, so a later call can still give the files that had to wait.
    if (k < 0) return -1;
    taken_[k] = true;
    ++takenCount_;
    while (first_ < all && taken_[first_]) ++first_;
    return k;
}

}  // namespace velorin
