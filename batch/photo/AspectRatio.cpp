/*
 * Turns two side lengths into a short ratio text, the same whichever side comes first.
 */
#include "batch/photo/AspectRatio.h"

#include "imaging/ExactMath.h"

namespace velorin {

QString FormatAspectRatio(int a, int b, const QLocale& locale)
{
    if (a == 0 || b == 0) return QStringLiteral("0");
    const long double r = b < a ? static_cast<long double>(a) / b * 100 : static_cast<long double>(b) / a * 100;
    // 1920 and 1080 give 177.78, so 178 here and 1.78 below.
    const int64_t n = RoundHalfEven(static_cast<double>(r));
    QString text = QString::number(static_cast<double>(n) / 100.0, 'g', 15);
    return text.replace(QLatin1Char('.'), locale.decimalPoint());
}

}  // namespace velorin
