#pragma once
// What the runs read and drive: the main window implements it over its controls, the command
// line over its options. Every value is read at the moment the run needs it.
//
// Threads:
// - A run calls its host only from the thread it was started on: the command line's main thread,
//   or the window's run thread (app/RunThread.h), whose host carries each call over to the
//   window's thread and waits for the answer.
// - RunFilesInParallel (ParallelRun.h) works on the files on threads of its own, started and joined
//   by the call; their log lines go to the host from the calling thread, in the list's order.
// - A resample of a whole picture makes its rows in bands on threads it starts and joins
//   (imaging/RowBands.h): one per core in a run of one file at a time, the cores shared among the
//   files in a parallel run. A resample while decoding stays on the file's thread.
// - TCliHost keeps a thread that watches for a stop signal and a second later sets DecodeInterrupt.
//
// A stop is asked for by a second start of the same run from inside one of the host's calls (as a
// press handled while pending events run) or by hiding the progress; once a stop line is logged,
// no further file is started.
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>

#include "batch/photo/FileOutcome.h"
#include "batch/photo/MemoryBudget.h"
#include "batch/log/ProcessLog.h"
#include "batch/options/RunOptions.h"

namespace velorin {

class IBatchHost {
public:
    virtual ~IBatchHost() = default;

    virtual QString SourceFolder() = 0;
    virtual void SetSourceFolder(const QString& folder) = 0;
    virtual QString DestinationFolder() = 0;
    virtual void SetDestinationFolder(const QString& folder) = 0;
    virtual int FileCount() = 0;
    virtual QString FileName(int index) = 0;
    // Where file `index` is read from: the source folder's file, or a listed path of its own.
    virtual QString SourcePath(int index) { return SourceFolder() + FileName(index); }
    virtual TRunOptions RunOptions() = 0;
    // The folders of the source that could not be read when its files were listed: each gets its
    // error line when a run starts, as no photo may be left out in silence.
    virtual QStringList UnlistedFolders() { return {}; }
    // Lines about settings not taken as they stand (a preset's value out of range), each given as
    // a warning when a run starts.
    virtual QStringList SettingsWarnings() { return {}; }

    // Appends a line and lets pending events run (where a stop press is handled).
    virtual void LogEvent(const QString& text, LogSeverity severity) = 0;
    virtual void ClearLog() = 0;
    virtual void InfoBox(const QString& text) = 0;
    virtual bool AskYesNo(const QString& text) = 0;

    // A run is going exactly while the progress bar is visible.
    virtual bool ProgressVisible() = 0;
    virtual void SetProgressVisible(bool visible) = 0;
    // The button captions tell which run is going; "Stop" while it is.
    virtual QString StartCaption() = 0;
    virtual void SetStartCaption(const QString& caption) = 0;
    virtual QString TestCaption() = 0;
    virtual void SetTestCaption(const QString& caption) = 0;

    // Keeping the host responsive and showing the run; a host without a window may leave any of it out.
    virtual void ProcessEvents() {}  // lets pending events run, where a stop press is handled
    virtual void SetProgressPosition(int percent) { (void)percent; }
    // Told when file `index` of `count` starts: before it is handled, or when a parallel run hands
    // it to a job.
    virtual void FileStarted(int index, int count) { (void)index, (void)count; }
    // Told after a file's lines are logged: `done` of `count` files are finished, this one with
    // `outcome`. After the last file of a run that was not stopped, `done` equals `count`.
    virtual void FileFinished(int done, int count, TFileOutcome outcome) { (void)done, (void)count, (void)outcome; }
    virtual void SetBusyCursor(bool busy) { (void)busy; }
    virtual void DisableStart() {}
    virtual void DisableTest() {}
    // The memory the files of a run may take at once.
    virtual int64_t MemoryBudgetBytes() { return TMemoryBudget::DefaultBytes(); }
    // A flag that, once set, interrupts the decoding of the files in hand; none when a stop only
    // waits for them to finish.
    virtual const std::atomic<bool>* DecodeInterrupt() { return nullptr; }
    // The closing question was answered Yes and the folders have moved: re-read the list,
    // select its first item and refresh the preview.
    virtual void ShowNewSourceFolder() {}
};

}  // namespace velorin
