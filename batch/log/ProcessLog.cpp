#include "batch/log/ProcessLog.h"

#include <QRegularExpression>

namespace velorin {

namespace {
// The user's long time format without the time zone, which the log's time column does not show.
QString LongTimeFormat(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    return format.replace(zone, QStringLiteral(" ")).trimmed();
}
}  // namespace

QString LogTimeText(const QDateTime& when, const QLocale& locale) { return locale.toString(when.time(), LongTimeFormat(locale)); }

QString LogDateTimeText(const QDateTime& when, const QLocale& locale)
{
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() == QTime(0, 0)) return date;
    return date + QLatin1Char(' ') + locale.toString(when.time(), LongTimeFormat(locale));
}

}  // namespace velorin
