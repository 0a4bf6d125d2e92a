#include "batch/files/FileIdentity.h"

#include <sys/stat.h>

#include <QFileInfo>

#include "batch/files/FileNameBytes.h"

namespace velorin {

namespace {

bool StatOf(const QString& path, struct stat& st)
{
    return !path.isEmpty() && stat(PathBytes(path).c_str(), &st) == 0;
}

// The folder entry itself, a link not followed.
bool LstatOf(const QString& path, struct stat& st)
{
    return !path.isEmpty() && lstat(PathBytes(path).c_str(), &st) == 0;
}

QString InodeKey(const struct stat& st)
{
    return QStringLiteral("inode:%1:%2").arg(static_cast<qulonglong>(st.st_dev)).arg(static_cast<qulonglong>(st.st_ino));
}

// The folder resolved (links, "..", double separators) and the name as given.
QString EntryKey(const QString& path)
{
    const QFileInfo info(path);
    QString folder = info.absolutePath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty()) folder = canonical;
    return QStringLiteral("path:") + folder + QLatin1Char('/') + info.fileName();
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return !a.empty() && !b.empty() && stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool SameFile(const QString& a, const QString& b) { return SameFile(PathBytes(a), PathBytes(b)); }

QStringList ReadKeys(const QString& path)
{
    QStringList keys{EntryKey(path)};
    const QString target = QFileInfo(path).canonicalFilePath();
    if (!target.isEmpty()) keys << QStringLiteral("path:") + target;
    struct stat st;
    if (LstatOf(path, st)) keys << InodeKey(st);
    if (StatOf(path, st)) keys << InodeKey(st);
    keys.removeDuplicates();
    return keys;
}

QStringList WriteKeys(const QString& path)
{
    QStringList keys{EntryKey(path)};
    struct stat st;
    if (LstatOf(path, st)) keys << InodeKey(st);
    return keys;
}

}  // namespace velorin
