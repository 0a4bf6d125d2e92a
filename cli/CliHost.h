#pragma once
// The batch engine's host over command-line options: log lines go to standard output, the
// progress (files done of all) to standard error when that is a terminal, the summary to standard
// error at the end.
#include <QElapsedTimer>
#include <QList>
#include <QStringList>

#include <array>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#include "batch/run/BatchHost.h"
#include "batch/log/BatchMessages.h"
#include "cli/CliOptions.h"

namespace velorin {

class TCliHost : public IBatchHost {
public:
    explicit TCliHost(const TCliOptions& options, std::FILE* out = stdout, std::FILE* err = stderr);
    TCliHost(const TCliOptions& options, std::FILE* out, std::FILE* err, bool terminal);
    ~TCliHost() override;
    TCliHost(const TCliHost&) = delete;
    TCliHost& operator=(const TCliHost&) = delete;

    QString SourceFolder() override { return source_; }
    void SetSourceFolder(const QString& folder) override { source_ = folder; }
    QString DestinationFolder() override { return destination_; }
    void SetDestinationFolder(const QString& folder) override { destination_ = folder; }
    int FileCount() override { return static_cast<int>(files_.size()); }
    QString FileName(int index) override { return files_.value(index); }
    QString SourcePath(int index) override { return paths_.isEmpty() ? source_ + files_.value(index) : paths_.value(index); }
    TRunOptions RunOptions() override { return run_; }
    QStringList UnlistedFolders() override { return unlisted_; }
    QStringList SettingsWarnings() override { return settingsWarnings_; }
    int64_t MemoryBudgetBytes() override;
    // Set a second after a stop signal: a file whose decoding is still going by then is interrupted.
    const std::atomic<bool>* DecodeInterrupt() override { return &decodeInterrupt_; }

    void LogEvent(const QString& text, LogSeverity severity) override;
    void ClearLog() override { lines_.clear(); }
    void ProcessEvents() override;
    void InfoBox(const QString& text) override;
    bool AskYesNo(const QString&) override { return false; }
    bool ProgressVisible() override { return running_; }
    void SetProgressVisible(bool visible) override;
    void FileFinished(int done, int count, TFileOutcome outcome) override;
    QString StartCaption() override { return startCaption_; }
    void SetStartCaption(const QString& c) override { startCaption_ = c; }
    QString TestCaption() override { return testCaption_; }
    void SetTestCaption(const QString& c) override { testCaption_ = c; }

    const QList<TLogLine>& Lines() const { return lines_; }
    int ErrorCount() const;
    const QString& LastInfo() const { return lastInfo_; }
    // After the run: the progress as it ended (on a terminal) and the summary line.
    void Finish();
    QString SummaryText() const;

    // Set from a signal handler: the next event pass stops the run like a second Start press.
    static void RequestStop(int signal);
    // The signal that asked for the stop, 0 when none did.
    static int StopSignal();

private:
    void DrawProgress();

    void InterruptDecodingAfterStop();

    TRunOptions run_;
    int memoryMiB_ = 0;
    bool test_ = false;
    QString source_, destination_;
    QStringList files_;  // the names the log quotes
    QStringList paths_;  // listed paths, empty for a source folder
    QStringList unlisted_;  // folders of the source that could not be read
    QStringList settingsWarnings_;
    QList<TLogLine> lines_;
    bool running_ = false, started_ = false, stopped_ = false;
    QString startCaption_ = TBatchMessages::StartCaption(), testCaption_ = TBatchMessages::TestCaption();
    QString lastInfo_;
    std::FILE* out_;
    std::FILE* err_;
    bool terminal_;
    QElapsedTimer clock_;
    int done_ = 0;
    std::array<int, 5> outcomes_{};  // by TFileOutcome
    std::atomic<bool> decodeInterrupt_{false};
    // The grace thread sleeps on this, so that the program's end does not wait out its pause.
    std::mutex endingMutex_;
    std::condition_variable endingChanged_;
    bool ending_ = false;
    std::thread grace_;
};

}  // namespace velorin
