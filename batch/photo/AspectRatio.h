#pragma once
#include <QLocale>
#include <QString>

namespace velorin {

// Longer side over shorter, rounded half to even to two decimals, shortest text, regional separator.
QString FormatAspectRatio(int a, int b, const QLocale& locale = QLocale());

}  // namespace velorin
