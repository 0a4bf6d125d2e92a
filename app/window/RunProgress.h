#pragma once
// Where a run of the window stands: how many of its photos are done and about how long the rest
// will take, for the progress bar, and once it has ended the summary line of the log: what became
// of its photos, their size before and after, and the time it took.
#include <QElapsedTimer>
#include <QString>

#include <array>
#include <cstdint>
#include <map>

#include "batch/photo/FileOutcome.h"

namespace velorin {

class TRunProgress {
public:
    // Photos done before the time left is told: the first ones are slower, the decoders warming up.
    static constexpr int kDoneBeforeTimeLeft = 3;

    // A resize run (or a test run, which writes nothing) of `count` photos starts.
    void Begin(bool test, int count);
    bool Going() const { return going_; }
    // Photo `index` of `count` starts, read from `source`.
    void Started(int index, int count, const QString& source);
    // The earliest photo started and not finished has ended with `outcome`; `target` is where the
    // resize run put it (read for its size, unless it was left as it was).
    void Finished(int done, int count, TFileOutcome outcome, const QString& target);
    // The index of the photo the next Finished is about, -1 when none is in hand.
    int NextToFinish() const { return started_.empty() ? -1 : started_.begin()->first; }

    // "12 z 40" and, after the first few, the time left.
    QString ProgressText() const;
    // The summary line after the run's last line; the run is over.
    QString End();

private:
    bool going_ = false;
    bool test_ = false;
    int done_ = 0, count_ = 0;
    std::array<int, 5> outcomes_{};
    int64_t before_ = 0, after_ = 0;
    std::map<int, int64_t> started_;  // index -> its source's size, -1 when unknown
    QElapsedTimer clock_;
};

}  // namespace velorin
