#include "batch/LogFile.h"

#include <QSaveFile>

#include <stdexcept>

#include "batch/SystemInfo.h"
#include "batch/LogColumns.h"

namespace velorin {

namespace {

QString LogLineText(const TLogLine& l)
{
    return l.time + QLatin1Char('\t') + (l.severity == Error ? QStringLiteral("Chyba!!!  ") : QString()) + l.text;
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
    out << title << RepeatChar(QLatin1Char('='), static_cast<int>(title.size()));
    out << QStringLiteral("Uživatel: ") + user;
    const QString date = QStringLiteral("Datum a čas: ") + dateTime;
    out << date << RepeatChar(QLatin1Char('='), static_cast<int>(date.size())) << QString();
    for (const TLogLine& l : lines) out << LogLineText(l);
    const QString count = QStringLiteral("Počet chyb:  ") + QString::number(CountErrors(lines));
    const QString frame = RepeatChar(QLatin1Char('='), static_cast<int>(count.size()));
    out << QString() << frame << count << frame;
    return out;
}

QStringList BuildLogPrintLines(const QList<TLogLine>& lines, const QString& title, const QString& user,
                               const QString& dateTime)
{
    const QString in = QStringLiteral("  ");
    QStringList out;
    out << QString() << in + title << in + RepeatChar(QLatin1Char('='), static_cast<int>(title.size()));
    out << in + QStringLiteral("Uživatel: ") + user;
    const QString date = QStringLiteral("Datum a čas: ") + dateTime;
    out << in + date << in + RepeatChar(QLatin1Char('='), static_cast<int>(date.size()));
    for (const TLogLine& l : lines) out << in + LogLineText(l);
    const QString count = QStringLiteral("Počet chyb:  ") + QString::number(CountErrors(lines));
    const QString frame = in + RepeatChar(QLatin1Char('='), static_cast<int>(count.size()));
    out << frame << in + count << frame;
    return out;
}

void SaveLogToFile(const QList<TLogLine>& lines, const QString& path, const QString& title)
{
    const QStringList text = BuildLogFileLines(lines, title, CurrentUserName(), LogDateTimeText());
    QByteArray bytes;
    for (const QString& l : text) bytes += l.toUtf8() + "\r\n";
    QSaveFile f(path);
    f.setDirectWriteFallback(true);  // a writable file in a folder the user may not write
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(("Cannot create file \"" + path + "\". " + f.errorString()).toStdString());
}

}  // namespace velorin
