#include "batch/run/BatchRun.h"

#include <QDir>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "batch/log/BatchMessages.h"
#include "batch/files/FileNameBytes.h"
#include "batch/options/RunOutputs.h"
#include "batch/photo/PhotoRun.h"
#include "batch/photo/TestFile.h"
#include "batch/photo/MemoryBudget.h"
#include "batch/photo/OutputFormat.h"
#include "batch/run/ParallelRun.h"
#include "batch/run/TargetPath.h"
#include "batch/files/SourceFiles.h"
#include "batch/files/SourcePhotos.h"
#include "batch/files/TargetFolders.h"
#include "imageio/io/AtomicFile.h"

namespace velorin {

namespace {

bool FolderExists(const QString& folder) { return IsFolderPath(folder); }

void EnsureTrailingSeparators(IBatchHost& host, bool destinationToo)
{
    if (!host.SourceFolder().endsWith(QLatin1Char('/'))) host.SetSourceFolder(host.SourceFolder() + QLatin1Char('/'));
    if (destinationToo && !host.DestinationFolder().endsWith(QLatin1Char('/')))
        host.SetDestinationFolder(host.DestinationFolder() + QLatin1Char('/'));
}

// The first source path of every name of the run's files. Files of one folder never share a
// name, nor do those of a tree, named by their paths in it; files of a list may, and a later one must not overwrite the earlier one's target.
class TFirstOfName {
public:
    // Two files are of one name when they are written under one name: a.heic and a.jpg both as a.jpg.
    explicit TFirstOfName(IBatchHost& host) : format_(host.RunOptions().extra.format)
    {
        const int N = host.FileCount();
        for (int i = 0; i < N; ++i) first_.try_emplace(TargetNameFor(host.FileName(i), format_), i);
    }
    // The earlier file's path when `index` is not the first of its name, else empty.
    QString EarlierThan(IBatchHost& host, int index, const QString& name) const
    {
        const auto it = first_.find(TargetNameFor(name, format_));
        return it == first_.end() || it->second >= index ? QString() : host.SourcePath(it->second);
    }

private:
    int format_;
    std::map<QString, int> first_;
};

// Every source photo of the run, taken before its first file: no target may replace one.
TSourcePhotos SourcePhotosOf(IBatchHost& host)
{
    QStringList sources, names;
    for (int i = 0; i < host.FileCount(); ++i) {
        sources << host.SourcePath(i);
        names << host.FileName(i);
    }
    return TSourcePhotos(sources, names);
}

// The test run foresees the refusals of a target that is another source when it has a target.
std::optional<TSourcePhotos> SourcePhotosForTest(IBatchHost& host)
{
    if (host.DestinationFolder().isEmpty() || !FolderExists(host.DestinationFolder())) return std::nullopt;
    return SourcePhotosOf(host);
}

// What one file's turn reads from the host, and what it shares with the other files of the run
// (`folders` and `sources`: the resize run's, none for the test run, which writes nothing). A file
// listed in a subfolder of the source goes to the same subfolder of the target, the prefix before
// its own name.
TFileJob JobFor(IBatchHost& host, int index, TResampleFilter filter, const TFirstOfName& names, TMemoryBudget& budget,
                TTargetFolders* folders = nullptr, const TSourcePhotos* sources = nullptr)
{
    TFileJob job;
    job.name = host.FileName(index);
    job.options = host.RunOptions();
    const QString subfolder = SubfolderOf(job.name);
    // The test run leaves the folder as typed; its targets are named too (templates, --existing).
    QString folder = host.DestinationFolder();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QString target = TargetPathFor(folder, job.name, job.options);
    job.targetPath = PathBytes(target);
    job.sourcePath = PathBytes(host.SourcePath(index));
    job.filter = filter;
    job.number = index + 1;
    job.targetFolder = PathBytes(folder);
    job.sameNameAs = names.EarlierThan(host, index, job.name);
    if (const int other = sources && job.sameNameAs.isEmpty() ? sources->ReplacedBy(index, target) : -1; other >= 0)
        job.replacesSource = host.FileName(other);
    job.sources = sources;
    job.budget = &budget;
    job.interrupt = host.DecodeInterrupt();
    if (!subfolder.isEmpty()) job.folders = folders;
    return job;
}

// After the opening lines: what of the settings was not taken as it stands, and the folders whose
// photos the run cannot take.
void LogWhatIsLeftOut(IBatchHost& host)
{
    for (const QString& line : host.SettingsWarnings()) host.LogEvent(line, Warning);
    for (const QString& folder : host.UnlistedFolders()) host.LogEvent(TBatchMessages::FolderNotListed(folder), Error);
}

// Returns true when a run was stopped instead of started.
bool BeginResizeRun(IBatchHost& host, TResampleFilter& filter)
{
    EnsureTrailingSeparators(host, true);
    if (host.ProgressVisible()) {
        host.LogEvent(TBatchMessages::ResizeStopped(), Warning);
        host.SetProgressVisible(false);
        return true;
    }
    host.ClearLog();
    host.SetStartCaption(TBatchMessages::StopCaption());
    host.LogEvent(TBatchMessages::ResizeStarted(), Info);
    const TRunOptions o = host.RunOptions();
    if (o.stripExif) host.LogEvent(TBatchMessages::StripExifChosen(), Info);
    if (o.stripIptc) host.LogEvent(TBatchMessages::StripIptcChosen(), Info);
    if (o.crop) host.LogEvent(TBatchMessages::CropChosen(), Info);
    else host.LogEvent(TBatchMessages::MethodChosen(o.methodText), Info);
    host.LogEvent(TBatchMessages::QualityChosen(o.quality), Info);
    if (o.dpi72) host.LogEvent(TBatchMessages::Dpi72Chosen(), Info);
    for (const QString& line : ExtraOpeningLines(o.extra)) host.LogEvent(line, Info);
    LogWhatIsLeftOut(host);
    filter = FilterFromMethodIndex(o.methodIndex);
    host.SetBusyCursor(true);
    host.SetProgressVisible(true);
    host.SetProgressPosition(0);
    // Temporary files of an earlier run that was killed mid-save.
    TAtomicFile::RemoveLeftovers(PathBytes(host.DestinationFolder()));
    return false;
}

void EndResizeRun(IBatchHost& host, int handled, std::exception_ptr escaped)
{
    host.SetBusyCursor(false);
    host.SetProgressVisible(false);
    host.SetStartCaption(TBatchMessages::StartCaption());
    host.DisableStart();
    host.LogEvent(TBatchMessages::ResizeEnded(), Info);
    if (host.AskYesNo(TBatchMessages::ResizeEndedQuestion(handled))) {
        host.SetSourceFolder(host.DestinationFolder());
        host.SetDestinationFolder(QString());
        host.ShowNewSourceFolder();
    }
    if (escaped) std::rethrow_exception(escaped);
}

// Returns true when a test run was stopped instead of started.
bool BeginTestRun(IBatchHost& host)
{
    EnsureTrailingSeparators(host, false);
    if (host.ProgressVisible()) {
        host.LogEvent(TBatchMessages::TestStopped(), Warning);
        host.SetProgressVisible(false);
        return true;
    }
    host.ClearLog();
    host.SetTestCaption(TBatchMessages::StopCaption());
    host.LogEvent(TBatchMessages::TestStarted(), Info);
    LogWhatIsLeftOut(host);
    host.SetBusyCursor(true);
    host.SetProgressVisible(true);
    host.SetProgressPosition(0);
    return false;
}

void EndTestRun(IBatchHost& host, std::exception_ptr escaped)
{
    host.SetBusyCursor(false);
    host.SetProgressVisible(false);
    host.SetTestCaption(TBatchMessages::TestCaption());
    host.DisableTest();
    host.LogEvent(TBatchMessages::TestEnded(), Info);
    if (escaped) std::rethrow_exception(escaped);
}

// The checks both buttons make before a run, each answered with its message.
bool SourceReady(IBatchHost& host)
{
    if (host.FileCount() == 0) {
        host.InfoBox(TBatchMessages::NoSourceFiles());
        return false;
    }
    if (!FolderExists(host.SourceFolder())) {
        host.InfoBox(TBatchMessages::NoSourceFolder());
        return false;
    }
    return true;
}

// Two ways of giving the size, a bad name template or output, or two outputs of one file.
bool OutputsReady(IBatchHost& host)
{
    QList<TOutputRecipe> outputs;
    const QString error = RunOutputs(host.RunOptions(), outputs);
    if (error.isEmpty()) return true;
    host.InfoBox(error);
    return false;
}

}  // namespace

void StartClick(IBatchHost& host, int jobs)
{
    if (host.TestCaption() == TBatchMessages::StopCaption()) return;
    if (!SourceReady(host)) return;
    if (!FolderExists(host.DestinationFolder())) {
        host.InfoBox(TBatchMessages::NoDestinationFolder());
        return;
    }
    // A prefix is put in front of each name, so one holding a "/" would write elsewhere.
    if (const TRunOptions o = host.RunOptions(); o.usePrefix && !IsNamePart(o.prefix)) {
        host.InfoBox(TBatchMessages::PrefixNotAName());
        return;
    }
    if (!OutputsReady(host)) return;
    RunBatchResizeParallel(host, jobs);
}

void RunBatchResize(IBatchHost& host)
{
    TResampleFilter filter;
    if (BeginResizeRun(host, filter)) return;
    const int N = host.FileCount();
    const TFirstOfName names(host);
    const TSourcePhotos sources = SourcePhotosOf(host);
    int i = 0;
    std::exception_ptr escaped;
    TMemoryBudget budget(host.MemoryBudgetBytes());
    TTargetFolders folders(PathBytes(host.DestinationFolder()));
    {
        auto work = std::make_unique<TWorkImage>();
        try {
            for (; i < N && i < host.FileCount(); ++i) {
                if (!host.ProgressVisible()) break;
                host.SetProgressPosition(i * 100 / std::max(1, host.FileCount()));
                host.FileStarted(i, N);
                const TFileJob job = JobFor(host, i, filter, names, budget, &folders, &sources);
                const TFileResult result =
                    ProcessBatchFile(job, *work, [&](const QString& t, LogSeverity s) { host.LogEvent(t, s); });
                host.FileFinished(i + 1, N, result.outcome);
                if (result.endsRun) {
                    // The file that ends the run has been handled: it has its line and its count.
                    escaped = result.endsRun;
                    ++i;
                    break;
                }
                if (result.clearWork) {
                    work->Clear();
                    host.ProcessEvents();
                }
            }
        } catch (...) {
            escaped = std::current_exception();  // reported after the ending step
        }
    }
    EndResizeRun(host, i, escaped);
}

void TestClick(IBatchHost& host, int jobs)
{
    if (host.StartCaption() == TBatchMessages::StopCaption()) return;
    if (!SourceReady(host)) return;
    if (!OutputsReady(host)) return;
    RunBatchTestParallel(host, jobs);
}

void RunBatchTest(IBatchHost& host)
{
    if (BeginTestRun(host)) return;
    // The run's method, so that each file's memory is estimated as the run would need it.
    const TResampleFilter filter = FilterFromMethodIndex(host.RunOptions().methodIndex);
    const int N = host.FileCount();
    const TFirstOfName names(host);
    const std::optional<TSourcePhotos> sources = SourcePhotosForTest(host);
    std::exception_ptr escaped;
    TMemoryBudget budget(host.MemoryBudgetBytes());
    {
        auto work = std::make_unique<TWorkImage>();
        try {
            for (int i = 0; i < N && i < host.FileCount(); ++i) {
                host.ProcessEvents();
                if (!host.ProgressVisible()) break;
                host.SetProgressPosition(i * 100 / std::max(1, host.FileCount()));
                host.FileStarted(i, N);
                const TFileJob job = JobFor(host, i, filter, names, budget, nullptr, sources ? &*sources : nullptr);
                const TFileResult result = TestBatchFile(job, *work, [&](const QString& t, LogSeverity s) { host.LogEvent(t, s); });
                host.FileFinished(i + 1, N, result.outcome);
                if (result.clearWork) work->Clear();
            }
        } catch (...) {
            escaped = std::current_exception();
        }
    }
    EndTestRun(host, escaped);
}

void RunBatchTestParallel(IBatchHost& host, int jobs)
{
    if (jobs <= 1) {
        RunBatchTest(host);
        return;
    }
    if (BeginTestRun(host)) return;
    const TResampleFilter filter = FilterFromMethodIndex(host.RunOptions().methodIndex);
    TMemoryBudget budget(host.MemoryBudgetBytes());
    std::vector<TFileJob> files;
    const TFirstOfName names(host);
    const std::optional<TSourcePhotos> sources = SourcePhotosForTest(host);
    for (int i = 0; i < host.FileCount(); ++i) files.push_back(JobFor(host, i, filter, names, budget, nullptr, sources ? &*sources : nullptr));
    std::exception_ptr escaped;
    const auto test = [](const TFileJob& job, TWorkImage& work, const TLogSink& log) { return TestBatchFile(job, work, log); };
    RunFilesInParallel(host, files, jobs, escaped, test, false);
    EndTestRun(host, escaped);
}

void RunBatchResizeParallel(IBatchHost& host, int jobs)
{
    if (jobs <= 1) {
        RunBatchResize(host);
        return;
    }
    TResampleFilter filter;
    if (BeginResizeRun(host, filter)) return;
    TMemoryBudget budget(host.MemoryBudgetBytes());
    TTargetFolders folders(PathBytes(host.DestinationFolder()));
    // The names and settings as they stand at the start: the jobs take them at different times.
    std::vector<TFileJob> files;
    const TFirstOfName names(host);
    const TSourcePhotos sources = SourcePhotosOf(host);
    for (int i = 0; i < host.FileCount(); ++i) {
        files.push_back(JobFor(host, i, filter, names, budget, &folders, &sources));
        files.back().renameLater = true;  // renamed in the list's order, as one job at a time would
    }
    std::exception_ptr escaped;
    const int handled = RunFilesInParallel(host, files, jobs, escaped);
    EndResizeRun(host, handled, escaped);
}

}  // namespace velorin
