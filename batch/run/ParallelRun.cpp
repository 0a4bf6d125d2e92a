#include "batch/run/ParallelRun.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "batch/files/FileNameBytes.h"
#include "batch/photo/PhotoRun.h"
#include "batch/files/FileIdentity.h"
#include "batch/run/JobOrder.h"
#include "imaging/CpuInfo.h"

namespace velorin {

namespace {

// How long the calling thread waits for a job before it lets the host's pending events run, where
// a stop can be asked for.
constexpr std::chrono::milliseconds kEventPause{100};

// Files finished but not yet logged hold their temporary files (and two descriptors each) open.
constexpr int kMostAhead = 256;

// Width x height from the file's header, 0 for anything that cannot be read: what a file costs
// to process goes with its pixels far better than with its bytes.
int64_t PixelCount(const TFileJob& job)
{
    const TImageProbe& probe = job.SourceProbe();
    return static_cast<int64_t>(probe.Width) * probe.Height;
}

// One file as a job leaves it for the calling thread.
struct TFileReport {
    std::vector<std::pair<QString, LogSeverity>> lines;
    TFileOutcome outcome = foFailed;
    std::vector<std::unique_ptr<TPendingRename>> renames;
    std::exception_ptr error;
};

// The jobs' side: a queue of files handed over and the reports of the files finished.
class TJobPool {
public:
    TJobPool(const std::vector<TFileJob>& jobs, int threads, const TFileStep& step)
        : jobs_(jobs), step_(step), reports_(jobs.size())
    {
        const int imageThreads = std::max(1, ProcessorCoreCount() / threads);
        for (int t = 0; t < threads; ++t) pool_.emplace_back([this, imageThreads] { Work(imageThreads); });
    }
    ~TJobPool()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
        }
        handedOver_.notify_all();
        for (auto& t : pool_) t.join();
    }
    TJobPool(const TJobPool&) = delete;
    TJobPool& operator=(const TJobPool&) = delete;

    void Start(int k)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(k);
        }
        handedOver_.notify_one();
    }
    // Waits up to `pause` for a file to finish; the files finished since the last call.
    std::vector<int> Finished(std::chrono::milliseconds pause)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait_for(lock, pause, [&] { return !newlyFinished_.empty(); });
        return std::exchange(newlyFinished_, {});
    }
    TFileReport Take(int k)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::move(reports_[static_cast<size_t>(k)]);
    }

private:
    void Work(int imageThreads)
    {
        TWorkImage image;
        image.Proc().WorkerCount = imageThreads;
        for (;;) {
            int k;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                handedOver_.wait(lock, [&] { return closing_ || !queue_.empty(); });
                if (queue_.empty()) return;
                k = queue_.front();
                queue_.pop_front();
            }
            TFileReport report;
            try {
                TFileResult result = step_(jobs_[static_cast<size_t>(k)], image,
                                                 [&](const QString& t, LogSeverity s) { report.lines.emplace_back(t, s); });
                report.outcome = result.outcome;
                report.renames = std::move(result.renames);
                report.error = result.endsRun;
                if (result.clearWork) image.Clear();
            } catch (...) {
                report.error = std::current_exception();  // rethrown by the calling thread
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                reports_[static_cast<size_t>(k)] = std::move(report);
                newlyFinished_.push_back(k);
            }
            done_.notify_one();
        }
    }

    const std::vector<TFileJob>& jobs_;
    const TFileStep& step_;
    std::mutex mutex_;
    std::condition_variable handedOver_, done_;
    std::deque<int> queue_;
    std::vector<TFileReport> reports_;
    std::vector<int> newlyFinished_;
    bool closing_ = false;
    std::vector<std::thread> pool_;
};

std::vector<std::vector<int>> DependenciesOf(const std::vector<TFileJob>& jobs)
{
    std::vector<QStringList> reads, writes;
    for (const TFileJob& job : jobs) {
        reads.push_back(ReadKeys(PathFromBytes(job.sourcePath)));
        writes.push_back(WriteKeys(PathFromBytes(job.targetPath)));
    }
    return FilesToWaitFor(reads, writes);
}

}  // namespace

int RunFilesInParallel(IBatchHost& host, const std::vector<TFileJob>& jobs, int threads, std::exception_ptr& escaped,
                       const TFileStep& step, bool writes)
{
    const int N = static_cast<int>(jobs.size());
    if (N == 0) return 0;
    threads = std::clamp(threads, 1, N);
    TJobOrder order(N, 2 * threads, [&](int k) { return PixelCount(jobs[static_cast<size_t>(k)]); },
                    writes ? DependenciesOf(jobs) : std::vector<std::vector<int>>{});
    // Files finished ahead of the list's order wait with their temporary files open: at most this
    // many files past the next one to log are in hand.
    const int ahead = std::max(threads, std::min(4 * threads, kMostAhead));
    std::vector<bool> started(static_cast<size_t>(N), false), finished(static_cast<size_t>(N), false);
    int running = 0, done = 0, next = 0;
    bool stopped = false;
    TJobPool pool(jobs, threads, step);
    while (next < N) {
        // Hand files over while jobs are free; each only after asking whether the run still goes.
        // A file waits for the earlier files it depends on to be logged, and so renamed into place.
        while (!stopped && !escaped && running < threads && !order.AllTaken()) {
            if (!host.ProgressVisible()) {
                stopped = true;
                break;
            }
            const int k = order.Next([&](int j) { return j < next; }, next + ahead);
            if (k < 0) break;
            pool.Start(k);
            started[static_cast<size_t>(k)] = true;
            ++running;
            host.FileStarted(k, N);
        }
        // The next file in the list's order, once finished; files never started are passed over
        // only when no more will start.
        const bool ending = stopped || escaped;
        while (next < N && !started[static_cast<size_t>(next)] && ending) ++next;
        if (next < N && started[static_cast<size_t>(next)] && finished[static_cast<size_t>(next)]) {
            TFileReport report = pool.Take(next);
            ++next;
            // After the file that ended the run, files already done are dropped as if never started,
            // their temporary files with them: one job at a time would not have begun them.
            if (escaped) continue;
            for (const auto& [text, severity] : report.lines) host.LogEvent(text, severity);
            report.outcome = PutInPlace(report.renames, report.outcome, [&](const QString& t, LogSeverity s) { host.LogEvent(t, s); });
            report.renames.clear();
            ++done;
            host.SetProgressPosition(done * 100 / N);
            host.FileFinished(done, N, report.outcome);
            if (report.error) escaped = report.error;
            host.ProcessEvents();
            continue;
        }
        if (next >= N) break;
        const std::vector<int> now = pool.Finished(kEventPause);
        for (int k : now) finished[static_cast<size_t>(k)] = true;
        running -= static_cast<int>(now.size());
        if (now.empty()) host.ProcessEvents();  // a stop asked for while the jobs work
    }
    return done;
}

}  // namespace velorin
