#pragma once
#include <QString>

namespace velorin {

// Copies the bytes of an existing file; never onto itself (the same file under any name).
bool CopyFileChecked(const QString& source, const QString& target);

}  // namespace velorin
