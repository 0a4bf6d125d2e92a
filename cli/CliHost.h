#pragma once
// The batch engine's host over command-line options: log lines go to standard output,
// a progress bar to standard error when that is a terminal.
#include <QElapsedTimer>
#include <QList>
#include <QStringList>

#include "batch/BatchHost.h"
#include "cli/CliOptions.h"

namespace velorin {

class TCliHost : public IBatchHost {
public:
    // With `listed` paths (--files-from) the run takes them, relative ones from the current
    // folder, instead of the source folder's files.
    explicit TCliHost(const TCliOptions& options, const QStringList& listed = {});

    QString SourceFolder() override { return source_; }
    void SetSourceFolder(const QString& folder) override { source_ = folder; }
    QString DestinationFolder() override { return destination_; }
    void SetDestinationFolder(const QString& folder) override { destination_ = folder; }
    int FileCount() override { return static_cast<int>(files_.size()); }
    QString FileName(int index) override { return files_.value(index); }
    QString SourcePath(int index) override { return paths_.isEmpty() ? source_ + files_.value(index) : paths_.value(index); }
    TRunOptions RunOptions() override { return run_; }

    void LogEvent(const QString& text, LogSeverity severity) override;
    void ClearLog() override { lines_.clear(); }
    void ProcessEvents() override;
    void InfoBox(const QString& text) override;
    bool AskYesNo(const QString&) override { return false; }
    bool ProgressVisible() override { return running_; }
    void SetProgressVisible(bool visible) override;
    void FileStarted(int index, int count) override;
    QString StartCaption() override { return startCaption_; }
    void SetStartCaption(const QString& c) override { startCaption_ = c; }
    QString TestCaption() override { return testCaption_; }
    void SetTestCaption(const QString& c) override { testCaption_ = c; }

    const QList<TLogLine>& Lines() const { return lines_; }
    int ErrorCount() const;
    const QString& LastInfo() const { return lastInfo_; }
    // Set from a signal handler: the next event pass stops the run like a second Start press.
    static void RequestStop();

private:
    void DrawProgress();

    TRunOptions run_;
    QString source_, destination_;
    QStringList files_;  // the names the log quotes
    QStringList paths_;  // listed paths, empty for a source folder
    QList<TLogLine> lines_;
    bool running_ = false;
    QString startCaption_ = QStringLiteral("Start"), testCaption_ = QStringLiteral("Test");
    QString lastInfo_;
    bool terminal_ = false;
    QElapsedTimer clock_;
    int filesDone_ = 0;
};

}  // namespace velorin
