#pragma once
// What the resize run and the test run share for one file: its turn in the run (the memory it
// may take, the decoder set for it) and the load of its source with the lines a failed load gets.
#include <QString>

#include <cstdint>

#include "batch/photo/FileJob.h"
#include "batch/photo/FileOutcome.h"
#include "batch/photo/WorkImage.h"

namespace velorin {

// One file's turn in its run: the memory it is estimated to need, held from the run's budget while
// the file is in hand, and its work image set for it (decoder limits, reduction, the run's
// interrupt) and set back afterwards. A file that alone needs more than the budget is refused with
// its line; a run that ends while the file waits for room interrupts it.
class TFileTurn {
public:
    // `testRun`: the test run, which reduces every decode itself.
    TFileTurn(const TFileJob& job, TWorkImage& work, const TLogSink& log, bool testRun);
    ~TFileTurn();
    TFileTurn(const TFileTurn&) = delete;
    TFileTurn& operator=(const TFileTurn&) = delete;

    bool Refused() const { return state_ == sRefused; }
    bool Interrupted() const { return state_ == sInterrupted || (job_.interrupt && job_.interrupt->load()); }

private:
    enum { sGranted, sRefused, sInterrupted } state_ = sGranted;
    const TFileJob& job_;
    TImageIO& io_;
    int64_t reserved_ = 0;
};

enum class TLoadResult { Loaded, Missing, OpenFailed };

// Loads the job's source into the work image; Missing or OpenFailed with the file's error line.
// A picture that decoded with errors is Loaded with the I/O component's abort flag set.
TLoadResult LoadSourceFile(const TFileJob& job, TWorkImage& work, const TLogSink& log);

// The error line of a source whose load failed: an empty file, one of another format than its
// extension says and a WebP or box-structured file cut short are named so, any other gets the
// general line.
QString NotLoadedLine(const TFileJob& job);

// The error line of a source that could not be opened again after its load (by a copy, a lossless
// turn): gone, or no longer readable.
QString SourceNotReopened(const TFileJob& job);

// Makes the job's folder under the target, for a file of a subfolder of the source; the file's
// error line when it cannot be written there (the folder cannot be made, or a link stands in its
// way), else empty.
QString PrepareTargetFolder(const TFileJob& job);

}  // namespace velorin
