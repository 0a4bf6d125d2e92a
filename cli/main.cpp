// velorin-batch: the batch engine without a window.
#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <exception>

#include "batch/log/BatchMessages.h"
#include "batch/run/BatchRun.h"
#include "batch/files/FileNameBytes.h"
#include "batch/log/Language.h"
#include "batch/log/LogFile.h"
#include "cli/CliHost.h"
#include "cli/CliMessages.h"
#include "cli/CliOptions.h"
#include "cli/FileList.h"
#include "imaging/CpuInfo.h"

using namespace velorin;

namespace {

enum ExitCode { kOk = 0, kErrorLogged = 1, kBadArguments = 2 };

void OnStopSignal(int signal) { TCliHost::RequestStop(signal); }

// Ctrl+C and SIGTERM stop the run like the Stop button; a second one ends the program at once.
void CatchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// A line about names and paths: their control characters shown as escapes (FileNameBytes.h).
void Print(std::FILE* to, const QString& line) { std::fprintf(to, "%s\n", ShownText(line).toUtf8().constData()); }

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velorin"));
    // The arguments as the bytes they are: a folder or file whose name is not UTF-8 is still found.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << FileNameFromBytes(QByteArray(argv[i]));

    InstallInterfaceLanguage(ChooseLanguage(CliLanguageArgument(args)));

    TCliOptions options;
    QString error;
    if (!ParseCliOptions(args, options, error)) {
        Print(stderr, TCliMessages::ArgumentError(error));
        return kBadArguments;
    }
    if (options.help) {
        std::fputs(CliHelpText().toUtf8().constData(), stdout);
        return kOk;
    }
    if (options.version) {
        std::fputs(CliVersionText().toUtf8().constData(), stdout);
        return kOk;
    }
    if (!options.filesFrom.isEmpty()) {
        if (!ReadFileList(options.filesFrom, options.listed, error)) {
            Print(stderr, TCliMessages::ProgramError(error));
            return kBadArguments;
        }
        options.source = QDir::currentPath();  // relative paths of the list start here
    }
    CatchStopSignals();

    TCliHost host(options);
    // The checks of the Start and Test buttons, a missing folder first: it is a bad argument.
    if (!IsFolderPath(options.source)) {
        host.InfoBox(TBatchMessages::NoSourceFolder());
        return kBadArguments;
    }
    if (!options.test && !IsFolderPath(options.destination)) {
        host.InfoBox(TBatchMessages::NoDestinationFolder());
        return kBadArguments;
    }
    if (host.FileCount() == 0) {
        // Nothing was done: not a success that a following command may build on.
        for (const QString& folder : host.UnlistedFolders()) Print(stderr, TBatchMessages::FolderNotListed(folder));
        host.InfoBox(options.filesFrom.isEmpty() ? TBatchMessages::NoSourceFiles() : TCliMessages::EmptyList());
        return kErrorLogged;
    }
    int status = kOk;
    try {
        const int jobs = options.jobs > 0 ? options.jobs : ProcessorCoreCount();
        if (options.test) RunBatchTestParallel(host, jobs);
        else RunBatchResizeParallel(host, jobs);
    } catch (const std::exception& e) {
        // An error that ended the run, after its end lines.
        Print(stderr, TCliMessages::RunError(FileNameFromBytes(QByteArray(e.what()))));
        status = kErrorLogged;
    }
    host.Finish();
    if (!options.logFile.isEmpty()) {
        try {
            SaveLogToFile(host.Lines(), options.logFile, TBatchMessages::LogTitle());
        } catch (const std::exception& e) {
            Print(stderr, FileNameFromBytes(QByteArray(e.what())));
            status = kErrorLogged;
        }
    }
    if (host.ErrorCount() > 0) status = kErrorLogged;
    if (TCliHost::StopSignal() != 0) status = 128 + TCliHost::StopSignal();
    return status;
}
