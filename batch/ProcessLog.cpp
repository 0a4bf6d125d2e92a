#include "batch/ProcessLog.h"

namespace velorin {

QString LogTimeText(const QDateTime& when, const QLocale& locale) { return locale.toString(when.time(), QLocale::LongFormat); }

QString LogDateTimeText(const QDateTime& when, const QLocale& locale)
{
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() == QTime(0, 0)) return date;
    return date + QLatin1Char(' ') + locale.toString(when.time(), QLocale::LongFormat);
}

}  // namespace velorin
