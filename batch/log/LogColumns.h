#pragma once
// Small text helpers of the log's columns and its file and printed forms.
#include <QString>
#include <QStringList>

namespace velorin {

QString RepeatChar(QChar c, int count);
// The signs and digits of `text` as a number; 0 when there are none or they do not form one.
int ParseIntLoose(const QString& text);
// Splits at every "|"; a leading "|" gives an empty first element.
void SplitBars(const QString& text, QStringList& list);

}  // namespace velorin
