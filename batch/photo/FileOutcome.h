#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/photo/FileDates.h"
#include "batch/log/ProcessLog.h"
#include "imageio/io/AtomicFile.h"

namespace velorin {

// What became of one file of a run; for the test run, what would.
enum TFileOutcome : uint8_t {
    foResized,    // scaled or cropped and written
    foCopied,     // it fits: copied unchanged
    foUnchanged,  // it fits and the target is the source: nothing written
    foFailed,     // an error line
    foInterrupted,  // stopped half way by the run's end: no line of its own
};

// A file written under its temporary name that waits for the run to put it in place (the jobs of
// a parallel run leave that to the run, which does it in the list's order), with its line for then.
struct TPendingRename {
    std::unique_ptr<TAtomicFile> file;
    TFileOutcome outcome = foFailed;  // once in place
    QString line;                     // the Info line once in place
    QString failedLine;               // the Error line when the rename fails
    QStringList warnings;             // Warning lines after `line`; empty ones are not logged
    // --keep-dates: the source's times, given to `target` once in place, or `datesNotKeptLine`.
    bool keepDates = false;
    std::optional<TFileTimes> times;
    std::string target;  // as bytes
    QString datesNotKeptLine;
    // What the photo logged after this file, before its next output's file: logged after this
    // file's lines, whether it is put in place or not.
    std::vector<std::pair<QString, LogSeverity>> after;
};

struct TFileResult {
    TFileResult() = default;
    TFileResult(TFileOutcome o, bool clear, std::exception_ptr ends = nullptr)
        : outcome(o), clearWork(clear), endsRun(std::move(ends))
    {
    }

    TFileOutcome outcome = foFailed;
    bool clearWork = false;  // the work image holds a picture that should now be cleared
    // Only for a job whose rename waits (TFileJob::renameLater): its files in the order they are
    // put in place, one for each output written.
    std::vector<std::unique_ptr<TPendingRename>> renames;
    // An error after which the run must end (the target could not be created); the file has its
    // line and is counted as failed.
    std::exception_ptr endsRun;
};

// Where a file's lines go.
using TLogSink = std::function<void(const QString& text, LogSeverity severity)>;

}  // namespace velorin
