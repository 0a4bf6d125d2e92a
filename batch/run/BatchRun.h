#pragma once
// The resize run and the test run, driven through the host's controls.
#include "batch/run/BatchHost.h"

namespace velorin {

// Start button: checks the list and both folders, then starts or stops the resize run, with
// `jobs` files at once when more than one (RunBatchResizeParallel).
void StartClick(IBatchHost& host, int jobs = 1);
void RunBatchResize(IBatchHost& host);
// Test button: checks the list and the source folder, then starts or stops the test run, with
// `jobs` files at once when more than one (RunBatchTestParallel).
void TestClick(IBatchHost& host, int jobs = 1);
void RunBatchTest(IBatchHost& host);
// The resize run with `jobs` files decoded, resampled and encoded at once, with the log lines,
// their order and every output file exactly those of the sequential run (ParallelRun.h). The file
// names and settings are taken when it starts. A stop lets the files already started finish, each
// with its lines, and starts no other.
void RunBatchResizeParallel(IBatchHost& host, int jobs);
// The test run with `jobs` files decoded at once, its lines in the list's order as in the test
// run of one file at a time.
void RunBatchTestParallel(IBatchHost& host, int jobs);

}  // namespace velorin
