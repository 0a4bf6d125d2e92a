#include "app/window/RunProgress.h"

#include <QFileInfo>

#include "app/AppMessages.h"

namespace velorin {

namespace {

int64_t FileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

}  // namespace

void TRunProgress::Begin(bool test, int count)
{
    *this = TRunProgress();
    going_ = true;
    test_ = test;
    count_ = count;
    clock_.start();
}

void TRunProgress::Started(int index, int count, const QString& source)
{
    count_ = count;
    started_[index] = FileSize(source);
}

void TRunProgress::Finished(int done, int count, TFileOutcome outcome, const QString& target)
{
    done_ = done;
    count_ = count;
    if (outcome < outcomes_.size()) ++outcomes_[outcome];
    if (started_.empty()) return;
    const int64_t before = started_.begin()->second;
    started_.erase(started_.begin());
    if (outcome == foFailed || outcome == foInterrupted || before < 0) return;
    before_ += before;
    if (test_) return;
    const int64_t after = outcome == foUnchanged ? before : FileSize(target);
    if (after >= 0) after_ += after;
}

QString TRunProgress::ProgressText() const
{
    if (done_ < kDoneBeforeTimeLeft || done_ >= count_) return TRunTexts::Progress(done_, count_);
    const int64_t left = clock_.elapsed() * (count_ - done_) / done_ / 1000;
    return TRunTexts::ProgressTimeLeft(done_, count_, TRunTexts::Duration(left));
}

QString TRunProgress::End()
{
    going_ = false;
    const QString took = TRunTexts::Duration((clock_.elapsed() + 500) / 1000);
    if (test_)
        return TRunTexts::TestSummary(done_, count_, outcomes_[foResized], outcomes_[foCopied], outcomes_[foFailed],
                                      TRunTexts::Size(before_), took);
    return TRunTexts::ResizeSummary(done_, count_, outcomes_[foResized], outcomes_[foCopied], outcomes_[foUnchanged],
                                    outcomes_[foFailed], TRunTexts::Size(before_), TRunTexts::Size(after_), took);
}

}  // namespace velorin
