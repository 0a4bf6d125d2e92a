#pragma once
// File names as the bytes they are. Linux names are bytes, not text: one that is not valid UTF-8
// still names a file. Its bytes travel in a QString as the code points U+DC80 to U+DCFF, one for
// each byte that is not part of valid UTF-8, and turn back into the same bytes when the file is
// opened. Valid UTF-8 reads and writes as it always does.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>

namespace velorin {

QString FileNameFromBytes(const QByteArray& bytes);
// A path of bytes back as the QString the run shows and compares.
inline QString PathFromBytes(const std::string& bytes) { return FileNameFromBytes(QByteArray::fromStdString(bytes)); }
// The bytes to hand the system for a path made of FileNameFromBytes pieces.
std::string PathBytes(const QString& path);
// The name as valid text, each byte that is not UTF-8 as U+FFFD: for matching a mask against it.
QString TextOfName(const QString& name);

// A text as the log and the terminal show it: control characters (a newline among them, which
// would start a line of its own) and the bytes of a name that are not UTF-8 written as escapes
// (\n, \t, \x1b, \xff), so that a file name can never forge a line.
QString ShownText(const QString& text);

// True when the text can stand in a file name: no "/" (which would make it a path leading
// elsewhere) and no NUL (which would cut it short).
bool IsNamePart(const QString& text);

// What the path names, asked by its bytes; a link is followed.
bool IsFolderPath(const QString& path);
bool IsRegularFilePath(const QString& path);
bool IsRegularFilePath(const std::string& path);
int64_t RegularFileSize(const QString& path);  // 0 for anything but a regular file
int64_t RegularFileSize(const std::string& path);
// The folder part of a path with its "/", as SubfolderOf takes it of a listed name; empty for none.
std::string FolderOfPath(const std::string& path);

}  // namespace velorin
