#pragma once
// The files of a resize run worked on by several threads, with the files and log lines of one
// thread: a file whose source is an earlier file's target waits for it, and the lines go to the
// log in the list's order.
#include <exception>
#include <vector>

#include "batch/photo/PhotoRun.h"
#include "batch/run/BatchHost.h"
#include "batch/photo/FileJob.h"
#include "batch/photo/WorkImage.h"

namespace velorin {

// Runs `jobs` on up to `threads` threads and returns the number of files handled: every file that
// was started, each finished and logged. The host is called only from the calling thread; it is
// asked before each file whether the run still goes (ProgressVisible), and no file starts once it
// does not. An error escaping from a file, or one that ends the run (TFileResult::endsRun), stops
// the starting too; the first such error in the list's order is left in `escaped`, and the files
// after it that were already started are finished and dropped without a line, their written files
// with them, as one thread would not have begun them. A job's written file that waits for its
// rename (TFileJob::renameLater) is renamed by the calling thread when its lines are logged, so that
// files go into place in the list's order.
// Each file goes through `step`: ProcessBatchFile, or the test run's TestBatchFile, whose files
// write nothing (`writes` false) and so wait for none.
using TFileStep = std::function<TFileResult(const TFileJob& job, TWorkImage& work, const TLogSink& log)>;
int RunFilesInParallel(IBatchHost& host, const std::vector<TFileJob>& jobs, int threads, std::exception_ptr& escaped,
                       const TFileStep& step = ProcessBatchFile, bool writes = true);

}  // namespace velorin
