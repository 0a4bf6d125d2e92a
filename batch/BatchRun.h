#pragma once
// The resize run and the test run, driven through the host's controls.
#include "batch/BatchHost.h"

namespace velorin {

// Start button: checks the list and both folders, then starts or stops the resize run.
void StartClick(IBatchHost& host);
void RunBatchResize(IBatchHost& host);
// Test button: checks the list and the source folder, then starts or stops the test run.
void TestClick(IBatchHost& host);
void RunBatchTest(IBatchHost& host);
// The resize run with `jobs` files decoded, resampled and encoded at once, with the log lines,
// their order and every output file exactly those of the sequential run (ParallelRun.h). The file
// names and settings are taken when it starts. A stop lets the files already started finish, each
// with its lines, and starts no other.
void RunBatchResizeParallel(IBatchHost& host, int jobs);

}  // namespace velorin
