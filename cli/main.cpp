// velorin-batch: the batch engine without a window.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <exception>

#include "batch/BatchRun.h"
#include "batch/LogFile.h"
#include "cli/CliHost.h"
#include "cli/CliOptions.h"
#include "cli/FileList.h"
#include "imaging/CpuInfo.h"

using namespace velorin;

namespace {
void OnInterrupt(int) { TCliHost::RequestStop(); }
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velorin"));
    QStringList args = app.arguments();
    args.removeFirst();

    TCliOptions options;
    QString error;
    if (!ParseCliOptions(args, options, error)) {
        std::fprintf(stderr, "%s\n\n%s", error.toUtf8().constData(), CliUsage().toUtf8().constData());
        return 2;
    }
    if (options.help) {
        std::fputs(CliUsage().toUtf8().constData(), stdout);
        return 0;
    }
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);

    QStringList listed;
    if (!options.filesFrom.isEmpty()) {
        if (!ReadFileList(options.filesFrom, listed, error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 2;
        }
        if (listed.isEmpty()) {
            std::fprintf(stderr, "Seznam souborů je prázdný.\n");
            return 1;
        }
        options.source = QDir::currentPath();  // relative paths of the list start here
    } else if (!QFileInfo(options.source).isDir()) {
        std::fprintf(stderr, "Není zadán zdrojový adresář.\n");
        return 2;
    }
    TCliHost host(options, listed);
    int status = 0;
    try {
        if (options.test) TestClick(host);
        else if (host.TestCaption() != QLatin1String("Stop")) {
            // The same checks as the Start button, then the run on `jobs` files at once.
            const int jobs = options.jobs > 0 ? options.jobs : ProcessorCoreCount();
            if (host.FileCount() == 0) host.InfoBox(QStringLiteral("Zdrojový adresář neobsahuje žádný soubor."));
            else if (host.SourceFolder().isEmpty() || !QFileInfo(host.SourceFolder()).isDir())
                host.InfoBox(QStringLiteral("Není zadán zdrojový adresář."));
            else if (!QFileInfo(host.DestinationFolder()).isDir())
                host.InfoBox(QStringLiteral("Zadaný cílový adresář neexistuje."));
            else
                RunBatchResizeParallel(host, jobs);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Chyba: %s\n", e.what());
        status = 1;
    }
    if (!host.LastInfo().isEmpty()) {
        const bool folders = host.LastInfo() != QStringLiteral("Zdrojový adresář neobsahuje žádný soubor.");
        return folders ? 2 : 1;
    }
    if (!options.logFile.isEmpty()) {
        try {
            SaveLogToFile(host.Lines(), options.logFile, QStringLiteral("Výpis procesu"));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            status = 1;
        }
    }
    if (host.ErrorCount() > 0) status = 1;
    return status;
}
