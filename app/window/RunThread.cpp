#include "app/window/RunThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <exception>
#include <type_traits>
#include <utility>

namespace velorin {

// The host the engine sees on the run's thread.
class TRunThread::THostAcross : public IBatchHost {
public:
    explicit THostAcross(TRunThread& owner) : owner_(owner) {}

    QString SourceFolder() override { return Ask([&] { return Window().SourceFolder(); }); }
    void SetSourceFolder(const QString& f) override { Ask([&] { Window().SetSourceFolder(f); }); }
    QString DestinationFolder() override { return Ask([&] { return Window().DestinationFolder(); }); }
    void SetDestinationFolder(const QString& f) override { Ask([&] { Window().SetDestinationFolder(f); }); }
    int FileCount() override { return Ask([&] { return Window().FileCount(); }); }
    QString FileName(int index) override { return Ask([&] { return Window().FileName(index); }); }
    QStringList UnlistedFolders() override { return Ask([&] { return Window().UnlistedFolders(); }); }
    QString SourcePath(int index) override { return Ask([&] { return Window().SourcePath(index); }); }
    TRunOptions RunOptions() override { return Ask([&] { return Window().RunOptions(); }); }
    void LogEvent(const QString& text, LogSeverity severity) override { Ask([&] { Window().LogEvent(text, severity); }); }
    void ClearLog() override { Ask([&] { Window().ClearLog(); }); }
    void InfoBox(const QString& text) override { Ask([&] { Window().InfoBox(text); }); }
    bool AskYesNo(const QString& text) override { return Ask([&] { return Window().AskYesNo(text); }); }
    bool ProgressVisible() override { return Ask([&] { return Window().ProgressVisible(); }); }
    void SetProgressVisible(bool visible) override { Ask([&] { Window().SetProgressVisible(visible); }); }
    QString StartCaption() override { return Ask([&] { return Window().StartCaption(); }); }
    void SetStartCaption(const QString& c) override { Ask([&] { Window().SetStartCaption(c); }); }
    QString TestCaption() override { return Ask([&] { return Window().TestCaption(); }); }
    void SetTestCaption(const QString& c) override { Ask([&] { Window().SetTestCaption(c); }); }
    // The window's own event loop runs meanwhile; a press waiting for the run is handled here.
    void ProcessEvents() override { Ask([] {}); }
    void SetProgressPosition(int percent) override { Ask([&] { Window().SetProgressPosition(percent); }); }
    void FileStarted(int index, int count) override { Ask([&] { Window().FileStarted(index, count); }); }
    void FileFinished(int done, int count, TFileOutcome outcome) override
    {
        Ask([&] { Window().FileFinished(done, count, outcome); });
    }
    void SetBusyCursor(bool busy) override { Ask([&] { Window().SetBusyCursor(busy); }); }
    void DisableStart() override { Ask([&] { Window().DisableStart(); }); }
    void DisableTest() override { Ask([&] { Window().DisableTest(); }); }
    void ShowNewSourceFolder() override { Ask([&] { Window().ShowNewSourceFolder(); }); }
    int64_t MemoryBudgetBytes() override { return Ask([&] { return Window().MemoryBudgetBytes(); }); }
    const std::atomic<bool>* DecodeInterrupt() override { return &owner_.decodeInterrupt_; }

private:
    IBatchHost& Window() { return owner_.window_; }

    // Runs `call` on the window's thread and waits for it. An error it raises is raised here, in
    // the engine, as on the window's thread. Once the window is going away the call is not made:
    // the run is told it no longer goes and gets empty answers.
    template <typename F>
    auto Ask(F call) -> decltype(call())
    {
        using R = decltype(call());
        std::conditional_t<std::is_void_v<R>, int, R> answer{};
        std::exception_ptr error;
        QMetaObject::invokeMethod(
            &owner_,
            [&] {
                if (owner_.abandoned_) return;
                try {
                    owner_.HandlePresses();
                    if constexpr (std::is_void_v<R>) call();
                    else answer = call();
                } catch (...) {
                    error = std::current_exception();
                }
            },
            Qt::BlockingQueuedConnection);
        if (error) std::rethrow_exception(error);
        if constexpr (!std::is_void_v<R>) return answer;
    }

    TRunThread& owner_;
};

TRunThread::TRunThread(IBatchHost& window, QObject* parent) : QObject(parent), window_(window) {}

TRunThread::~TRunThread()
{
    if (!thread_.joinable()) return;
    abandoned_ = true;  // its questions are answered "no", and "does the run go on?" too
    decodeInterrupt_ = true;
    // The run may be waiting for an answer from this thread: keep answering until it has ended.
    while (!ended_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    Join();
}

void TRunThread::Start(std::function<void(IBatchHost&)> run)
{
    Join();
    running_ = true;
    ended_ = false;
    decodeInterrupt_ = false;
    ++runNumber_;
    thread_ = std::thread([this, run = std::move(run)] {
        THostAcross host(*this);
        std::exception_ptr error;
        try {
            run(host);
        } catch (...) {
            error = std::current_exception();
        }
        ended_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, error] {
                Join();
                presses_.clear();  // too late for this run
                if (abandoned_) return;
                emit Finished();
                // The general error handler of the window's thread shows it, as after a run there.
                if (error) std::rethrow_exception(error);
            },
            Qt::QueuedConnection);
    });
}

void TRunThread::Press(std::function<void()> press) { presses_.push_back(std::move(press)); }

void TRunThread::InterruptDecoding(std::chrono::milliseconds grace)
{
    if (!running_) return;
    QTimer::singleShot(grace, this, [this, run = runNumber_] {
        if (running_ && run == runNumber_) decodeInterrupt_ = true;
    });
}

void TRunThread::HandlePresses()
{
    for (auto pending = std::exchange(presses_, {}); auto& press : pending) press();
}

void TRunThread::Join()
{
    if (thread_.joinable()) thread_.join();
    running_ = false;
}

}  // namespace velorin
