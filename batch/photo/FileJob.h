#pragma once
#include <QString>

#include <atomic>
#include <optional>
#include <string>

#include "batch/files/FileNameBytes.h"
#include "batch/options/RunOptions.h"
#include "batch/photo/FileDates.h"
#include "imageio/ImageProbe.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

class TMemoryBudget;
class TTargetFolders;
class TSourcePhotos;

// One file's resize: where it comes from and goes to, and the settings it is done with.
struct TFileJob {
    QString name;  // as listed: without folder, or relative to the source in a tree; every message quotes it
    // The paths as the system takes them (FileNameBytes.h), made once when the job is.
    std::string sourcePath;
    std::string targetPath;
    std::string targetFolder;  // the run's, for lines that name a target below it; empty outside a run
    TRunOptions options;                 // as they stood when the file's turn came
    TResampleFilter filter = rfBicubic;  // the run's, taken when it started
    int number = 1;                      // the file's place in the run's list, from 1: {n} of a name template
    // Set when an earlier file of the run has the same name and so the same target: this file
    // is refused with an error line rather than written over the earlier one.
    QString sameNameAs;  // that earlier file's source path
    // Set when the target is another source photo of the run (the target folder in the source tree,
    // a prefix giving a name a photo there has): the file is refused with an error line, so that
    // no original is written over, read or not.
    QString replacesSource;  // that photo's name as listed
    // The run's source photos, for a target named only once the photo is read (a name template,
    // several outputs): none of them is written over either. None for the test run.
    const TSourcePhotos* sources = nullptr;
    // The run's: the memory its files may take at once (none: no file waits or is refused), and
    // the flag that interrupts the file's decoding when the run must end at once.
    TMemoryBudget* budget = nullptr;
    const std::atomic<bool>* interrupt = nullptr;
    // The parallel run's: the written file is left under its temporary name for the run to rename
    // in the list's order (TFileResult::rename).
    bool renameLater = false;
    // The run's, for a file of a subfolder of the source: its folder under the target is made
    // before the file is written there. None for the source folder's own files.
    TTargetFolders* folders = nullptr;

    // The source's codec and stored size from its header, read when first asked for and kept: the
    // parallel run's order and the memory estimate share the one read. Not read before the file's
    // turn may come, as an earlier file of the run may write the source. A job is used by one thread
    // at a time.
    const TImageProbe& SourceProbe() const
    {
        if (!probe) {
            if (options.extra.keepDates) SourceTimes();
            probe = ProbeImageFile(sourcePath);
        }
        return *probe;
    }
    mutable std::optional<TImageProbe> probe;
    // The source's times for --keep-dates, read once and before anything of the run opens the
    // source: an open moves the access time of a file the user does not own.
    const std::optional<TFileTimes>& SourceTimes() const
    {
        if (!timesRead) {
            times = ReadFileTimes(sourcePath);
            timesRead = true;
        }
        return times;
    }
    mutable std::optional<TFileTimes> times;
    mutable bool timesRead = false;
};

}  // namespace velorin
