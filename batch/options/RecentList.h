#pragma once
#include <QString>
#include <QStringList>

namespace velorin {

// Most-recent-first list of at most `maximum` entries; an equal entry (ignoring case) moves to the head.
void PushRecent(QStringList& list, const QString& item, int maximum);

}  // namespace velorin
