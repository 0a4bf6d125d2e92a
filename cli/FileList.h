#pragma once
// The list of files given with --files-from: one path a line, "-" for standard input.
#include <QString>
#include <QStringList>

namespace velorin {

// Reads the paths of the list (UTF-8, empty lines skipped, a line's CR of a DOS file dropped);
// false with a message for the user when the list cannot be read.
bool ReadFileList(const QString& list, QStringList& paths, QString& error);

}  // namespace velorin
