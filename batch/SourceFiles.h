#pragma once
#include <QString>
#include <QStringList>

namespace velorin {

// Names (without folder) of the folder's files matching the mask, case-insensitively, sorted by the
// user's locale, hidden files left out.
QStringList ListSourceFiles(const QString& folder, const QString& mask = QStringLiteral("*.jpg"));

}  // namespace velorin
