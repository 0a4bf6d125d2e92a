#pragma once
// Whether two paths name one file. Folders on Linux differ by letter case, and one folder can be
// reached through links under several names, so names alone do not tell.
#include <QString>
#include <QStringList>

#include <string>

namespace velorin {

// True when both paths exist and lead to the same file (device and inode, links followed).
bool SameFile(const std::string& a, const std::string& b);
bool SameFile(const QString& a, const QString& b);

// What a file that is read is known by: its path with the folder resolved, the file it leads to when
// it is a link, and the device and inode of the entry and of the file. A write whose keys share one
// with a read's can change what is read (a case-insensitive file system included).
QStringList ReadKeys(const QString& path);
// What a file that is written is known by: a save or copy replaces the folder entry itself, never
// the file a link leads to, so its path with the folder resolved and the existing entry's inode.
QStringList WriteKeys(const QString& path);

}  // namespace velorin
