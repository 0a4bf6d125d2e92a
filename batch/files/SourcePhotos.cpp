#include "batch/files/SourcePhotos.h"

#include <sys/stat.h>

#include <QFileInfo>

#include "batch/files/FileNameBytes.h"

namespace velorin {

namespace {

QString InodeKey(const struct stat& st)
{
    return QString::number(static_cast<qulonglong>(st.st_dev)) + QLatin1Char(':') + QString::number(static_cast<qulonglong>(st.st_ino));
}

void KeepFirst(QHash<QString, int>& hash, const QString& key, int index)
{
    if (!hash.contains(key)) hash.insert(key, index);
}

}  // namespace

// The folder resolved (links, "..") and the name as given: one folder entry whatever path leads there.
QString TSourcePhotos::EntryOf(const QString& path) const
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const std::lock_guard<std::mutex> lock(*resolving_);
    auto it = resolved_.find(folder);
    if (it == resolved_.end()) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        it = resolved_.insert(folder, canonical.isEmpty() ? folder : canonical);
    }
    return *it + QLatin1Char('/') + info.fileName();
}

TSourcePhotos::TSourcePhotos(const QStringList& sources, const QStringList& names) : sources_(sources), names_(names)
{
    for (int i = 0; i < sources.size(); ++i) {
        entries_ << EntryOf(sources[i]);
        KeepFirst(byEntry_, entries_.back(), i);
        const std::string path = PathBytes(sources[i]);
        struct stat st;
        if (lstat(path.c_str(), &st) == 0) KeepFirst(byFile_, InodeKey(st), i);
        if (stat(path.c_str(), &st) == 0) KeepFirst(byFile_, InodeKey(st), i);
    }
}

int TSourcePhotos::ReplacedBy(int index, const QString& target) const
{
    if (index < 0 || index >= sources_.size()) return -1;
    const QString entry = EntryOf(target);
    // The photo's own entry, under whatever path: the overwrite that keeps the names.
    if (entry == entries_[index]) return -1;
    if (const auto it = byEntry_.constFind(entry); it != byEntry_.cend() && *it != index) return *it;
    // A save replaces the target's folder entry, never the file a link there leads to.
    struct stat st;
    if (lstat(PathBytes(target).c_str(), &st) != 0) return -1;
    const auto it = byFile_.constFind(InodeKey(st));
    if (it == byFile_.cend()) return -1;
    if (*it == index) return -1;  // another name of the photo itself: a hard link, another letter case
    struct stat own;
    if (stat(PathBytes(sources_[index]).c_str(), &own) == 0 && own.st_dev == st.st_dev && own.st_ino == st.st_ino) return -1;
    return *it;
}

}  // namespace velorin
