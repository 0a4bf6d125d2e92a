/*
 * Lays out the log's lines as text, once for a file and once for paper, and saves the file form.
 * Both builders put a heading with title, user and date above the entries and a framed error count
 * below them, and share the helpers for one entry and for the count. SaveLogToFile fills in the
 * current user and time, joins the lines into bytes and hands them over in one call, so a failure
 * comes back as one reason text.
 */
#include "batch/log/LogFile.h"

#include <stdexcept>

#include "batch/log/BatchMessages.h"
#include "batch/log/LogColumns.h"
#include "batch/log/SystemInfo.h"
#include "batch/files/WholeFile.h"

namespace velorin {

namespace {

// Time, a tab, then the text; the mark goes before the text of Error lines alone, so a Warning
// looks like an Info.
QString LogLineText(const TLogLine& l)
{
    return l.time + QLatin1Char('\t') + (l.severity == Error ? TBatchMessages::LogErrorMark() : QString()) + l.text;
}

int CountErrors(const QList<TLogLine>& lines)
{
    int n = 0;
    for (const TLogLine& l : lines) n += l.severity == Error;
    return n;
}

}  // namespace

QStringList BuildLogFileLines(const QList<TLogLine>& lines, const QString& title, const QString& user,
                              const QString& dateTime)
{
    QStringList out;
    // The underline takes its length from the title, so "Log" gets "===" and an empty title an
    // empty line.
    out << title << RepeatChar(QLatin1Char('='), static_cast<int>(title.size()));
    out << TBatchMessages::LogUser(user);
    const QString date = TBatchMessages::LogDateTime(dateTime);
    out << date << RepeatChar(QLatin1Char('='), static_cast<int>(date.size())) << QString();
    for (const TLogLine& l : lines) out << LogLineText(l);
    const QString count = TBatchMessages::LogErrorCount(CountErrors(lines));
    // The frame is measured on the finished sentence, since its length varies with the number and
    // the wording.
    const QString frame = RepeatChar(QLatin1Char('='), static_cast<int>(count.size()));
    out << QString() << frame << count << frame;
    return out;
}

// Unlike the file form, this one starts with an empty line, indents by two spaces and puts no
// empty lines around the entries.
QStringList BuildLogPrintLines(const QList<TLogLine>& lines, const QString& title, const QString& user,
                               const QString& dateTime)
{
    const QString in = QStringLiteral("  ");
    QStringList out;
    out << QString() << in + title << in + RepeatChar(QLatin1Char('='), static_cast<int>(title.size()));
    out << in + TBatchMessages::LogUser(user);
    const QString date = TBatchMessages::LogDateTime(dateTime);
    out << in + date << in + RepeatChar(QLatin1Char('='), static_cast<int>(date.size()));
    for (const TLogLine& l : lines) out << in + LogLineText(l);
    const QString count = TBatchMessages::LogErrorCount(CountErrors(lines));
    // The indent is added outside the count of signs, so the frame stays as wide as the sentence
    // it encloses.
    const QString frame = in + RepeatChar(QLatin1Char('='), static_cast<int>(count.size()));
    out << frame << in + count << frame;
    return out;
}

void SaveLogToFile(const QList<TLogLine>& lines, const QString& path, const QString& title)
{
    const QStringList text = BuildLogFileLines(lines, title, CurrentUserName(), LogDateTimeText());
    QByteArray bytes;
    for (const QString& l : text) bytes += l.toUtf8() + "\r\n";
    // The terminal or a pipe may take the log too (--log /dev/stdout).
    const QString failed = ReplaceWholeFile(path, bytes, true);
    if (!failed.isEmpty()) throw std::runtime_error(TBatchMessages::CannotCreateFile(path, failed).toStdString());
}

}  // namespace velorin
