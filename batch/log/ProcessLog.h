#pragma once
// One line of the process log and the texts its time and date take.
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

namespace velorin {

enum LogSeverity : int { Info = 0, Warning = 1, Error = 2 };

struct TLogLine {
    LogSeverity severity;
    QString time;
    QString text;
};

// The time of day in the user's long time format, never the date.
QString LogTimeText(const QDateTime& when = QDateTime::currentDateTime(), const QLocale& locale = QLocale());
// Short date, a space and the long time; at exactly midnight the time is left out.
QString LogDateTimeText(const QDateTime& when = QDateTime::currentDateTime(), const QLocale& locale = QLocale());

}  // namespace velorin
