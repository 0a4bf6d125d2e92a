#pragma once
// Small files read and replaced whole: the settings file and the saved log.
#include <QByteArray>
#include <QString>

namespace velorin {

// Reads a regular file of at most `limit` bytes into `bytes` (a link is followed), never waiting on
// a pipe or device. True when read, and when nothing is there (`bytes` then empty); false for a
// pipe, a device, a folder, a larger file, or one that cannot be read.
bool ReadWholeFile(const QString& path, qint64 limit, QByteArray& bytes);

// Replaces the contents of the file at `path` (a link's target when it is a link) by `bytes`, every
// write and the flush to disk checked before the new contents take the old ones' place: through a
// temporary file renamed over it, or, in a folder the user may not write, over the old bytes in
// place, which are put back when the write fails. A pipe or device is written to directly when
// `devicesToo`, else refused. Returns why it failed, empty on success; a failure never leaves a
// file that was there replaced.
QString ReplaceWholeFile(const QString& path, const QByteArray& bytes, bool devicesToo);

}  // namespace velorin
