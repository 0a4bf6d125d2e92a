#include "app/window/RunThread.h"

#include "app/window/WindowHost.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace velorin {

// The host the engine sees on the run's thread.
class TRunThread::THostAcross : public IBatchHost {
public:
    explicit THostAcross(TRunThread& owner) : owner_(owner) {}

    QString SourceFolder() override { return Read().source; }
    void SetSourceFolder(const QString& f) override { Ask([&] { Window().SetSourceFolder(f); }); }
    QString DestinationFolder() override { return Read().destination; }
    void SetDestinationFolder(const QString& f) override { Ask([&] { Window().SetDestinationFolder(f); }); }
    int FileCount() override { return Read().count; }
    QString FileName(int index) override { return Listed(index).name; }
    QStringList UnlistedFolders() override { return Ask([&] { return Window().UnlistedFolders(); }); }
    QString SourcePath(int index) override { return Listed(index).path; }
    TRunOptions RunOptions() override { return Read().options; }
    // What needs no answer is handed over without waiting for the window's thread, in order with the rest.
    void LogEvent(const QString& text, LogSeverity severity) override
    {
        Post([this, text, severity, time = LogTimeText()] { owner_.window_.AddLine(text, severity, time); });
    }
    void ClearLog() override { Ask([&] { Window().ClearLog(); }); }
    void InfoBox(const QString& text) override { Ask([&] { Window().InfoBox(text); }); }
    bool AskYesNo(const QString& text) override { return Ask([&] { return Window().AskYesNo(text); }); }
    bool ProgressVisible() override { return Read().progressVisible; }
    void SetProgressVisible(bool visible) override { Ask([&] { Window().SetProgressVisible(visible); }); }
    QString StartCaption() override { return Read().startCaption; }
    void SetStartCaption(const QString& c) override { Ask([&] { Window().SetStartCaption(c); }); }
    QString TestCaption() override { return Read().testCaption; }
    void SetTestCaption(const QString& c) override { Ask([&] { Window().SetTestCaption(c); }); }
    // The window's own event loop runs meanwhile; a press waiting for the run is handled here.
    void ProcessEvents() override
    {
        if (owner_.pressed_) Ask([] {});
    }
    void SetProgressPosition(int percent) override
    {
        Post([this, percent] { owner_.window_.SetProgressPosition(percent); });
    }
    void FileStarted(int index, int count) override
    {
        Post([this, index, count] { owner_.window_.FileStarted(index, count); });
    }
    void FileFinished(int done, int count, TFileOutcome outcome) override
    {
        Post([this, done, count, outcome] { owner_.window_.FileFinished(done, count, outcome); });
    }
    void SetBusyCursor(bool busy) override { Ask([&] { Window().SetBusyCursor(busy); }); }
    void DisableStart() override { Ask([&] { Window().DisableStart(); }); }
    void DisableTest() override { Ask([&] { Window().DisableTest(); }); }
    void ShowNewSourceFolder() override { Ask([&] { Window().ShowNewSourceFolder(); }); }
    int64_t MemoryBudgetBytes() override { return Ask([&] { return Window().MemoryBudgetBytes(); }); }
    const std::atomic<bool>* DecodeInterrupt() override { return &owner_.decodeInterrupt_; }

private:
    struct TListed {
        QString name, path;
        bool read = false;
    };
    // What the window answered to the run's questions, as it stood after the window's thread began
    // its `events`-th event.
    struct TAnswers {
        uint64_t events = 0;
        QString source, destination, startCaption, testCaption;
        int count = 0;
        TRunOptions options;
        bool progressVisible = false;
        std::vector<TListed> listed;
    };
    // Names are read this many at a time.
    static constexpr int kListedAtOnce = 256;

    IBatchHost& Window() { return owner_.window_; }

    bool Current() const { return answers_ && !owner_.abandoned_ && owner_.events_.load() == answers_->events; }

    // Asks the window again when its thread has handled an event since it last answered, or has
    // gone away (then the answers are empty ones, as Ask gives).
    const TAnswers& Read(int listed = -1)
    {
        const bool fresh = Current();
        if (fresh && (listed < 0 || listed >= answers_->count ||
                      (static_cast<size_t>(listed) < answers_->listed.size() && answers_->listed[static_cast<size_t>(listed)].read)))
            return *answers_;
        if (!fresh) answers_.reset();
        Ask([&] {
            if (!answers_ || owner_.events_.load() != answers_->events) {
                auto a = std::make_unique<TAnswers>();
                a->events = owner_.events_.load();
                a->source = Window().SourceFolder();
                a->destination = Window().DestinationFolder();
                a->count = Window().FileCount();
                a->options = Window().RunOptions();
                a->progressVisible = Window().ProgressVisible();
                a->startCaption = Window().StartCaption();
                a->testCaption = Window().TestCaption();
                answers_ = std::move(a);
            }
            if (listed < 0 || listed >= answers_->count) return;
            // Made room for when a name is first read: most answers are read without any.
            answers_->listed.resize(static_cast<size_t>(answers_->count));
            const int end = std::min(answers_->count, listed + kListedAtOnce);
            for (int i = listed; i < end; ++i) {
                TListed& l = answers_->listed[static_cast<size_t>(i)];
                if (!l.read) l = {Window().FileName(i), Window().SourcePath(i), true};
            }
        });
        if (!answers_) return empty_;  // the window has gone away
        return *answers_;
    }

    const TListed& Listed(int index)
    {
        const TAnswers& a = Read(index);
        if (index < 0 || index >= a.count) return noFile_;
        return a.listed[static_cast<size_t>(index)];
    }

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
                error = std::exchange(owner_.posted_, nullptr);
                if (error) return;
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

    // Runs `call` on the window's thread after what was asked or handed over before. An error it
    // raises is raised by the run's next call that waits for the window.
    template <typename F>
    void Post(F call)
    {
        if (owner_.abandoned_) return;
        QMetaObject::invokeMethod(
            &owner_,
            [this, call = std::move(call)] {
                if (owner_.abandoned_ || owner_.posted_) return;
                try {
                    call();
                } catch (...) {
                    owner_.posted_ = std::current_exception();
                }
            },
            Qt::QueuedConnection);
    }

    TRunThread& owner_;
    std::unique_ptr<TAnswers> answers_;  // touched on either thread, never on both at once
    const TAnswers empty_;
    const TListed noFile_;
};

TRunThread::TRunThread(TWindowHost& window, QObject* parent) : QObject(parent), window_(window)
{
    QCoreApplication::instance()->installEventFilter(this);
}

// Whatever changes what a run reads happens while the window's thread handles an event.
bool TRunThread::eventFilter(QObject* watched, QEvent* event)
{
    events_.fetch_add(1);
    return QObject::eventFilter(watched, event);
}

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
    posted_ = nullptr;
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
                pressed_ = false;
                // An error of a call handed over after the run's last call that waited.
                const std::exception_ptr raised = error ? error : posted_;
                posted_ = nullptr;
                if (abandoned_) return;
                emit Finished();
                // The general error handler of the window's thread shows it, as after a run there.
                if (raised) std::rethrow_exception(raised);
            },
            Qt::QueuedConnection);
    });
}

void TRunThread::Press(std::function<void()> press)
{
    presses_.push_back(std::move(press));
    pressed_ = true;
}

void TRunThread::InterruptDecoding(std::chrono::milliseconds grace)
{
    if (!running_) return;
    QTimer::singleShot(grace, this, [this, run = runNumber_] {
        if (running_ && run == runNumber_) decodeInterrupt_ = true;
    });
}

void TRunThread::HandlePresses()
{
    pressed_ = false;
    for (auto pending = std::exchange(presses_, {}); auto& press : pending) press();
}

void TRunThread::Join()
{
    if (thread_.joinable()) thread_.join();
    running_ = false;
}

}  // namespace velorin
