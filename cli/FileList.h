#pragma once
// The list of files given with --files-from: one path a line, "-" for standard input.
#include <QString>
#include <QStringList>

namespace velorin {

// Reads the paths of the list (their bytes as they are, see FileNameBytes.h; empty lines skipped, a
// line's CR of a DOS file dropped); false with a message for the user when the list cannot be read
// or holds a line that cannot be a path (longer than the system takes one, or with a NUL byte).
bool ReadFileList(const QString& list, QStringList& paths, QString& error);

}  // namespace velorin
