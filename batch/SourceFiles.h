#pragma once
#include <QString>
#include <QStringList>

namespace velorin {

// The photos a run takes unless told otherwise: JPEG files by their three usual extensions. Masks
// are separated by semicolons.
inline QString PhotoMask() { return QStringLiteral("*.jpg;*.jpeg;*.jpe"); }

// Names (without folder) of the folder's files matching the mask, case-insensitively, sorted by the
// user's locale, hidden files left out.
QStringList ListSourceFiles(const QString& folder, const QString& mask = PhotoMask());

}  // namespace velorin
