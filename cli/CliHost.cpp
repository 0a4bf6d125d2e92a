#include "cli/CliHost.h"

#include <unistd.h>

#include <QFileInfo>

#include <csignal>
#include <cstdio>

#include "batch/SourceFiles.h"

namespace velorin {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

const char* SeverityName(LogSeverity s)
{
    switch (s) {
    case Warning: return "Varování";
    case Error: return "Chyba";
    default: return "Info";
    }
}

QString FolderWithSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

}  // namespace

void TCliHost::RequestStop() { stopRequested = 1; }

TCliHost::TCliHost(const TCliOptions& options, const QStringList& listed)
    : run_(options.run), source_(options.source), destination_(options.destination), terminal_(isatty(2) == 1)
{
    if (options.filesFrom.isEmpty()) {
        files_ = ListSourceFiles(FolderWithSeparator(options.source), options.mask);
    } else {
        paths_ = listed;
        for (const QString& path : listed) files_ << QFileInfo(path).fileName();
    }
    clock_.start();
}

void TCliHost::LogEvent(const QString& text, LogSeverity severity)
{
    TLogLine line{severity, LogTimeText(), text};
    lines_.append(line);
    if (terminal_ && running_) std::fputs("\r\033[K", stderr);
    std::printf("%s\t%s\t%s\n", line.time.toUtf8().constData(), SeverityName(severity), text.toUtf8().constData());
    std::fflush(stdout);
    ProcessEvents();
}

void TCliHost::ProcessEvents()
{
    if (stopRequested && running_) {
        stopRequested = 0;
        const bool test = testCaption_ == QLatin1String("Stop");
        LogEvent(test ? QStringLiteral("Přerušen proces testování obrázků") : QStringLiteral("Přerušen proces zmenšení obrázků"),
                 Warning);
        SetProgressVisible(false);
    }
    if (terminal_ && running_) DrawProgress();
}

void TCliHost::InfoBox(const QString& text)
{
    lastInfo_ = text;
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

void TCliHost::SetProgressVisible(bool visible)
{
    if (!visible && terminal_ && running_) std::fputs("\r\033[K", stderr);
    running_ = visible;
    if (visible) {
        clock_.restart();
        filesDone_ = 0;
    }
}

void TCliHost::FileStarted(int index, int)
{
    filesDone_ = index;
    if (terminal_ && running_) DrawProgress();
}

void TCliHost::DrawProgress()
{
    const int total = FileCount();
    if (total <= 0) return;
    const int width = 30;
    const int filled = filesDone_ * width / total;
    QString eta = QStringLiteral("--:--");
    if (filesDone_ > 0) {
        const qint64 left = clock_.elapsed() * (total - filesDone_) / filesDone_ / 1000;
        eta = QStringLiteral("%1:%2").arg(left / 60).arg(left % 60, 2, 10, QLatin1Char('0'));
    }
    const QString bar = QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('.'));
    std::fprintf(stderr, "\r[%s] %d/%d  zbývá %s", bar.toUtf8().constData(), filesDone_, total, eta.toUtf8().constData());
    std::fflush(stderr);
}

int TCliHost::ErrorCount() const
{
    int n = 0;
    for (const TLogLine& l : lines_) n += l.severity == Error;
    return n;
}

}  // namespace velorin
