#pragma once
#include <QString>

namespace velorin {

// Copies the bytes of an existing file; never onto itself (names compared ignoring case).
bool CopyFileChecked(const QString& source, const QString& target);

}  // namespace velorin
