#pragma once
// A run of the batch engine on a thread of its own, so that the window stays free while it works.
// The engine drives the window as its host exactly as it would on the window's thread: every call
// it makes to the host is carried over to the window's thread and answered there, one at a time, in
// the order made; a call that needs no answer (a log line, the progress) is handed over without
// waiting for it. What the run does is the engine's; only where its host calls are answered moves.
// A press that acts on the run (the stop) is handled inside the run's next call to the host, as
// on the window's thread it is handled while a call lets pending events run.
// What the run reads (the folders, the list, the settings, whether it still goes) is answered on
// the run's thread from what the window last answered, for as long as the window's thread has
// handled no event since: nothing can have changed it meanwhile, and a run of thousands of small
// photos does not wait for the window's thread on every name it reads.
#include <QObject>

#include <atomic>
#include <cstdint>
#include <chrono>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

#include "batch/run/BatchHost.h"

namespace velorin {

class TWindowHost;

class TRunThread : public QObject {
    Q_OBJECT
public:
    // `window` is the window's host, which the engine drives; it lives on this object's thread.
    TRunThread(TWindowHost& window, QObject* parent = nullptr);
    // A run still going is told to stop; the files it has started are finished first.
    ~TRunThread() override;

    // Starts `run` on the thread with a host that answers on the window's thread.
    void Start(std::function<void(IBatchHost&)> run);
    bool Running() const { return running_; }
    // Handles `press` within the run's next call to the host (at least every tenth of a second
    // while the run's files are worked on), in the order pressed; dropped if the run ends first.
    void Press(std::function<void()> press);
    // After `grace`, the decoding of the files in hand is interrupted and they end as failed: the
    // window is closing and should not wait for a long decode. Until the next Start.
    void InterruptDecoding(std::chrono::milliseconds grace);

signals:
    // On the window's thread, after the run's last call to the host. An error that ended the run
    // is raised on the window's thread as well, just before, as the engine raises it to its caller.
    void Finished();

private:
    class THostAcross;

    void Join();
    void HandlePresses();
    bool eventFilter(QObject* watched, QEvent* event) override;

    TWindowHost& window_;
    std::thread thread_;
    bool running_ = false;
    std::vector<std::function<void()>> presses_;  // touched on this object's thread only
    std::atomic<bool> pressed_{false};  // presses_ holds a press
    std::exception_ptr posted_;  // raised by a call handed over without waiting; this thread only
    std::atomic<bool> abandoned_{false};  // the window is going away: answer without it
    std::atomic<bool> ended_{false};
    std::atomic<bool> decodeInterrupt_{false};
    int runNumber_ = 0;  // so that an interrupt meant for one run does not reach the next
    std::atomic<uint64_t> events_{0};  // events the window's thread has begun to handle
};

}  // namespace velorin
