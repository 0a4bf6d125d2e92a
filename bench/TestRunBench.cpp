// The test run's work on the five camera photos of the fixtures: as it was (each photo loaded
// whole into the work image), and as it is, with and without the reduced decode.
#include <benchmark/benchmark.h>

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/photo/PhotoRun.h"
#include "batch/photo/TestFile.h"
#include "batch/photo/WorkImage.h"

using namespace velorin;

namespace {

std::vector<TFileJob> Photos()
{
    std::vector<TFileJob> jobs;
    for (const auto& e : std::filesystem::directory_iterator(VELORIN_FIXTURES)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("photo-", 0) != 0) continue;
        TFileJob job;
        job.name = QString::fromStdString(name);
        job.sourcePath = e.path().string();
        jobs.push_back(job);
    }
    return jobs;
}

// 0: loaded whole into the work image, as the test run did; 1: the test run's step without the
// reduced decode; 2: with it.
void BM_TestRun(benchmark::State& state)
{
    const std::vector<TFileJob> jobs = Photos();
    if (jobs.empty()) state.SkipWithError("no fixture photos");
    const int road = static_cast<int>(state.range(0));
    TWorkImage work;
    const TTestDecode decode = road == 2 ? tdReduced : tdWhole;
    int lines = 0;
    for (auto _ : state) {
        for (const TFileJob& job : jobs) {
            if (road == 0) {
                work.IO().LoadFile(job.sourcePath);
                work.Clear();
            } else if (TestBatchFile(job, work, [&](const QString&, LogSeverity) { ++lines; }, decode).clearWork) {
                work.Clear();
            }
        }
    }
    state.SetLabel(road == 0 ? "loaded whole, as before" : (road == 1 ? "test step, whole decode" : "test step, reduced decode"));
    state.counters["photos"] = static_cast<double>(jobs.size());
}

}  // namespace

BENCHMARK(BM_TestRun)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
