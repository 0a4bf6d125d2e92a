#pragma once
#include <functional>

#include <QStringList>

#include "batch/run/BatchHost.h"
#include "batch/files/SourceFiles.h"

namespace velorin::test {

// The window's controls as plain fields; log lines are kept, questions answered in advance.
class FakeHost : public IBatchHost {
public:
    QString source, destination;
    QStringList files;
    TRunOptions options = Lanczos3();
    QList<TLogLine> lines;
    QStringList infoBoxes, questions;
    bool answer = false;
    bool progress = false;
    QString startCaption = QStringLiteral("Start"), testCaption = QStringLiteral("Test");
    bool startDisabled = false, testDisabled = false, listReread = false;
    std::function<void(const QString&)> onLog;  // runs inside LogEvent, like a press handled there
    // Each file as it started, with the number of log lines before it; the files told finished.
    QList<std::pair<int, int>> started;
    QList<TFileOutcome> finished;
    int lastDone = 0;
    int64_t memoryBudget = 0;  // 0: the default

    void ListFiles() { files = ListSourceFiles(source); }

    QString SourceFolder() override { return source; }
    void SetSourceFolder(const QString& f) override { source = f; }
    QString DestinationFolder() override { return destination; }
    void SetDestinationFolder(const QString& f) override { destination = f; }
    int FileCount() override { return static_cast<int>(files.size()); }
    QString FileName(int i) override { return files.value(i); }
    TRunOptions RunOptions() override { return options; }
    int64_t MemoryBudgetBytes() override { return memoryBudget > 0 ? memoryBudget : IBatchHost::MemoryBudgetBytes(); }
    void LogEvent(const QString& text, LogSeverity s) override
    {
        lines.append({s, QString(), text});
        if (onLog) onLog(text);
    }
    void ClearLog() override { lines.clear(); }
    void InfoBox(const QString& t) override { infoBoxes << t; }
    bool AskYesNo(const QString& t) override
    {
        questions << t;
        return answer;
    }
    bool ProgressVisible() override { return progress; }
    void SetProgressVisible(bool v) override { progress = v; }
    QString StartCaption() override { return startCaption; }
    void SetStartCaption(const QString& c) override { startCaption = c; }
    void DisableStart() override { startDisabled = true; }
    QString TestCaption() override { return testCaption; }
    void SetTestCaption(const QString& c) override { testCaption = c; }
    void DisableTest() override { testDisabled = true; }
    void ShowNewSourceFolder() override { listReread = true; }
    void FileStarted(int index, int) override { started.append({index, static_cast<int>(lines.size())}); }
    void FileFinished(int done, int, TFileOutcome outcome) override
    {
        finished.append(outcome);
        lastDone = done;
    }

    static TRunOptions Lanczos3()
    {
        TRunOptions o;
        o.methodIndex = 3;
        o.methodText = QStringLiteral("Lanczos3");
        return o;
    }

    QStringList Texts() const
    {
        QStringList t;
        for (const auto& l : lines) t << l.text;
        return t;
    }
};

}  // namespace velorin::test
