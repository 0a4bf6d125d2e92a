/*
 * Repeats a character, reads a number out of mixed text and cuts text at bars; empty or unusable
 * input gives an empty or zero result instead of an error.
 */
#include "batch/log/LogColumns.h"

namespace velorin {

QString RepeatChar(QChar c, int count) { return count <= 0 ? QString() : QString(count, c); }

int ParseIntLoose(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("0")) return 0;
    QString kept;
    for (QChar c : text)
        if (c == QLatin1Char('+') || c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            kept.append(c);
    if (kept.isEmpty()) kept = QStringLiteral("0");
    bool ok = false;
    // "1 234 kB" has become "1234" here and gives 1234; "12-3" is kept whole, so toInt refuses it
    // and the result is 0, as for a number too large for int.
    int v = kept.toInt(&ok, 10);
    return ok ? v : 0;
}

void SplitBars(const QString& text, QStringList& list)
{
    list.clear();
    QString piece;
    for (QChar c : text) {
        if (c == QLatin1Char('|')) {
            list.append(piece);
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    list.append(piece);
}

}  // namespace velorin
