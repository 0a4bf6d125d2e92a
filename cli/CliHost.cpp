#include "cli/CliHost.h"

#include <unistd.h>

#include <chrono>

#include "batch/log/BatchMessages.h"
#include "batch/files/FileNameBytes.h"
#include "batch/files/SourceFiles.h"
#include "cli/CliMessages.h"

namespace velorin {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

QString FolderWithSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

}  // namespace

void TCliHost::RequestStop(int signal) { stopSignal = signal; }
int TCliHost::StopSignal() { return stopSignal; }

TCliHost::TCliHost(const TCliOptions& options, std::FILE* out, std::FILE* err)
    : TCliHost(options, out, err, isatty(fileno(err)) == 1)
{
}

TCliHost::TCliHost(const TCliOptions& options, std::FILE* out, std::FILE* err, bool terminal)
    : run_(options.run), memoryMiB_(options.memoryMiB), test_(options.test), source_(options.source),
      destination_(options.destination), settingsWarnings_(options.warnings), out_(out), err_(err), terminal_(terminal)
{
    if (options.filesFrom.isEmpty() && options.run.extra.recursive) {
        // The target is left out where it lies in the tree: a run never takes its own output.
        files_ = ListSourceTree(FolderWithSeparator(options.source), options.mask, options.destination, &unlisted_);
    } else if (options.filesFrom.isEmpty()) {
        files_ = ListSourceFiles(FolderWithSeparator(options.source), options.mask, &unlisted_);
    } else {
        paths_ = options.listed;
        for (const QString& path : paths_) files_ << path.section(QLatin1Char('/'), -1);
    }
    clock_.start();
    grace_ = std::thread([this] { InterruptDecodingAfterStop(); });
}

TCliHost::~TCliHost()
{
    {
        const std::lock_guard<std::mutex> lock(endingMutex_);
        ending_ = true;
    }
    endingChanged_.notify_all();
    grace_.join();
}

int64_t TCliHost::MemoryBudgetBytes()
{
    return memoryMiB_ > 0 ? static_cast<int64_t>(memoryMiB_) << 20 : IBatchHost::MemoryBudgetBytes();
}

// The stop lets the files in hand finish, as the Stop button does; one whose decoding is stuck, or
// merely long, should not hold the program for long after a Ctrl+C or a SIGTERM.
void TCliHost::InterruptDecodingAfterStop()
{
    constexpr auto kLook = std::chrono::milliseconds(20);  // a signal handler cannot notify
    constexpr auto kGrace = std::chrono::seconds(1);
    std::unique_lock<std::mutex> lock(endingMutex_);
    const auto ended = [this] { return ending_; };
    while (!stopSignal)
        if (endingChanged_.wait_for(lock, kLook, ended)) return;
    if (!endingChanged_.wait_for(lock, kGrace, ended)) decodeInterrupt_ = true;
}

void TCliHost::LogEvent(const QString& text, LogSeverity severity)
{
    TLogLine line{severity, LogTimeText(), ShownText(text)};
    lines_.append(line);
    if (terminal_ && running_) std::fputs("\r\033[K", err_);
    std::fprintf(out_, "%s\t%s\t%s\n", line.time.toUtf8().constData(), TCliMessages::SeverityName(severity).toUtf8().constData(),
                 line.text.toUtf8().constData());
    std::fflush(out_);
    ProcessEvents();
}

void TCliHost::ProcessEvents()
{
    if (stopSignal && running_ && !stopped_) {
        stopped_ = true;
        // As a second press of the button that started the run.
        const bool test = testCaption_ == TBatchMessages::StopCaption();
        LogEvent(test ? TBatchMessages::TestStopped() : TBatchMessages::ResizeStopped(), Warning);
        SetProgressVisible(false);
    }
    if (terminal_ && running_) DrawProgress();
}

void TCliHost::InfoBox(const QString& text)
{
    lastInfo_ = ShownText(text);
    std::fprintf(err_, "%s\n", lastInfo_.toUtf8().constData());
}

void TCliHost::SetProgressVisible(bool visible)
{
    if (!visible && terminal_ && running_) std::fputs("\r\033[K", err_);
    running_ = visible;
    if (visible) {
        started_ = true;
        clock_.restart();
        done_ = 0;
    }
}

void TCliHost::FileFinished(int done, int, TFileOutcome outcome)
{
    done_ = done;
    if (outcome < outcomes_.size()) ++outcomes_[outcome];
    if (terminal_ && running_) DrawProgress();
}

void TCliHost::DrawProgress()
{
    const int total = FileCount();
    if (total <= 0) return;
    const int width = 30;
    const int filled = done_ * width / total;
    QString eta = QStringLiteral("--:--");
    if (done_ > 0) {
        const qint64 left = clock_.elapsed() * (total - done_) / done_ / 1000;
        eta = QStringLiteral("%1:%2").arg(left / 60).arg(left % 60, 2, 10, QLatin1Char('0'));
    }
    const QString bar = QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('.'));
    std::fprintf(err_, "\r%s", TCliMessages::Progress(bar, done_, total, eta).toUtf8().constData());
    std::fflush(err_);
}

QString TCliHost::SummaryText() const
{
    const int total = static_cast<int>(files_.size());
    const QString text = stopped_ ? TCliMessages::SummaryStopped(done_, total) : TCliMessages::SummaryDone(done_, total);
    // A folder that could not be read is a failure of the run as a file's is.
    const int failed = outcomes_[foFailed] + static_cast<int>(unlisted_.size());
    if (test_) return text + TCliMessages::SummaryTest(outcomes_[foResized], outcomes_[foCopied], failed);
    return text + TCliMessages::SummaryResize(outcomes_[foResized], outcomes_[foCopied], outcomes_[foUnchanged], failed);
}

void TCliHost::Finish()
{
    if (!started_) return;
    if (terminal_) {
        DrawProgress();
        std::fputc('\n', err_);
    }
    std::fprintf(err_, "%s\n", SummaryText().toUtf8().constData());
    std::fflush(err_);
}

int TCliHost::ErrorCount() const
{
    int n = 0;
    for (const TLogLine& l : lines_) n += l.severity == Error;
    return n;
}

}  // namespace velorin
