#pragma once
// The saved and the printed shape of the process log.
#include <QList>
#include <QString>
#include <QStringList>

#include "batch/log/ProcessLog.h"

namespace velorin {

QStringList BuildLogFileLines(const QList<TLogLine>& lines, const QString& title, const QString& user,
                              const QString& dateTime);
QStringList BuildLogPrintLines(const QList<TLogLine>& lines, const QString& title, const QString& user,
                               const QString& dateTime);
// UTF-8 text, every line ended by CR LF; replaces an existing file only by the whole, checked text
// (ReplaceWholeFile). Throws std::runtime_error naming the file on failure.
void SaveLogToFile(const QList<TLogLine>& lines, const QString& path, const QString& title);

}  // namespace velorin
