#pragma once
// What the runs read and drive: the main window implements it over its controls, the command
// line over its options. Every value is read at the moment the run needs it.
#include <QString>

#include "batch/ProcessLog.h"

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

    virtual int TargetWidth() = 0;
    virtual int TargetHeight() = 0;
    virtual int Quality() = 0;
    virtual int MethodIndex() = 0;  // -1 when none is selected
    virtual QString MethodText() = 0;
    virtual bool Crop() = 0;
    virtual bool Dpi72() = 0;
    virtual bool StripExif() = 0;
    virtual bool StripIptc() = 0;
    virtual bool UsePrefix() = 0;
    virtual QString Prefix() = 0;

    // Appends a line and lets pending events run (where a stop press is handled).
    virtual void LogEvent(const QString& text, LogSeverity severity) = 0;
    virtual void ClearLog() = 0;
    virtual void ProcessEvents() = 0;
    virtual void InfoBox(const QString& text) = 0;
    virtual bool AskYesNo(const QString& text) = 0;

    // A run is going exactly while the progress bar is visible.
    virtual bool ProgressVisible() = 0;
    virtual void SetProgressVisible(bool visible) = 0;
    virtual void SetProgressPosition(int percent) = 0;
    // Told before file `index` of `count` is handled; the command line's progress line uses it.
    virtual void FileStarted(int index, int count) { (void)index, (void)count; }
    virtual void SetBusyCursor(bool busy) = 0;

    virtual QString StartCaption() = 0;
    virtual void SetStartCaption(const QString& caption) = 0;
    virtual void DisableStart() = 0;
    virtual QString TestCaption() = 0;
    virtual void SetTestCaption(const QString& caption) = 0;
    virtual void DisableTest() = 0;

    // The closing question was answered Yes and the folders have moved: re-read the list,
    // select its first item and refresh the preview.
    virtual void ShowNewSourceFolder() = 0;
};

}  // namespace velorin
