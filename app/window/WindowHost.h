#pragma once
// The batch engine's host over the main window's controls: the folder fields and the file list
// it reads, the settings of a run, the log, the progress bar and the two run buttons it drives.
#include <QStringList>

#include <functional>
#include <optional>

#include "app/window/RunProgress.h"
#include "batch/run/BatchHost.h"

class QPushButton;

namespace velorin {

struct THlavniUi;

class TWindowHost : public IBatchHost {
public:
    // `showFolder` points the window's file list at a folder and previews its first file.
    TWindowHost(THlavniUi& ui, std::function<void(const QString&)> showFolder);

    QString SourceFolder() override;
    void SetSourceFolder(const QString& folder) override;
    QString DestinationFolder() override;
    void SetDestinationFolder(const QString& folder) override;
    int FileCount() override;
    QString FileName(int index) override;
    QStringList UnlistedFolders() override;
    TRunOptions RunOptions() override;
    void LogEvent(const QString& text, LogSeverity severity) override;
    // LogEvent without letting events run, of a line logged at `time` (LogTimeText).
    void AddLine(const QString& text, LogSeverity severity, const QString& time);
    void ClearLog() override;
    void InfoBox(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    bool ProgressVisible() override;
    void SetProgressVisible(bool visible) override;
    QString StartCaption() override;
    void SetStartCaption(const QString& caption) override;
    QString TestCaption() override;
    void SetTestCaption(const QString& caption) override;
    void ProcessEvents() override;
    void SetProgressPosition(int percent) override;
    void FileStarted(int index, int count) override;
    void FileFinished(int done, int count, TFileOutcome outcome) override;
    void SetBusyCursor(bool busy) override;
    void DisableStart() override;
    void DisableTest() override;
    void ShowNewSourceFolder() override;

    // The next run works on these names of the list alone, in this order, until RunWholeList.
    void RunOnly(const QStringList& names) { only_ = names; }
    void RunWholeList() { only_.reset(); }

    // After a run's last line, before its closing question: its summary line, once.
    void LogSummary();
    // Where the last resize run wrote, empty before the first.
    QString LastDestination() const { return lastDestination_; }

    // The window closes as soon as its run has ended: there is nobody left to answer a question.
    void SetWindowClosing() { windowClosing_ = true; }
    bool WindowClosing() const { return windowClosing_; }

private:
    void DisableRunButton(QPushButton* button);
    void ShowProgress();

    THlavniUi& ui_;
    std::function<void(const QString&)> showFolder_;
    bool windowClosing_ = false;
    int busy_ = 0;  // busy cursors set and not yet restored
    TRunProgress progress_;
    std::optional<QStringList> only_;
    QString lastDestination_;
};

}  // namespace velorin
