#include "batch/files/SourceFiles.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "batch/files/FileNameBytes.h"

namespace velorin {

namespace {

// The mask's patterns ("*.jpg;*.jpeg"), matched without regard to letter case.
class TNameMask {
public:
    explicit TNameMask(const QString& mask)
    {
        for (const QString& m : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns_.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(m),
                                                QRegularExpression::CaseInsensitiveOption));
    }
    bool Matches(const QString& name) const
    {
        return std::any_of(patterns_.begin(), patterns_.end(), [&](const QRegularExpression& p) { return p.match(name).hasMatch(); });
    }

private:
    QList<QRegularExpression> patterns_;
};

using TFolderId = std::pair<dev_t, ino_t>;

std::optional<TFolderId> FolderIdOf(const QString& folder)
{
    struct stat st;
    if (folder.isEmpty() || stat(PathBytes(folder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return TFolderId{st.st_dev, st.st_ino};
}

struct TSubfolder {
    QString name;
    QByteArray entry;  // the name's bytes, to open it by
};

// What one folder holds: its matching files and, when asked for, its subfolders; unsorted.
struct TFolderContent {
    QStringList files;
    std::vector<TSubfolder> folders;
};

enum class TEntryKind { Other, File, Folder };

// What a folder entry is. The entry's own type says it without a look at the file, except for a
// link (a link to a file is listed as the file; a link to a folder is never entered) and for a
// file system that leaves the type unknown.
TEntryKind KindOf(const QByteArray& folder, const dirent& e, bool matches, bool wantFolders)
{
    unsigned char type = e.d_type;
    if (type == DT_UNKNOWN && !matches && !wantFolders) return TEntryKind::Other;
    const QByteArray full = type == DT_REG || type == DT_DIR ? QByteArray() : folder + '/' + e.d_name;
    struct stat st;
    if (type == DT_UNKNOWN)
        type = lstat(full.constData(), &st) == 0 ? static_cast<unsigned char>(IFTODT(st.st_mode)) : static_cast<unsigned char>(DT_UNKNOWN);
    switch (type) {
    case DT_REG: return matches ? TEntryKind::File : TEntryKind::Other;
    case DT_DIR: return wantFolders ? TEntryKind::Folder : TEntryKind::Other;
    case DT_LNK: return matches && stat(full.constData(), &st) == 0 && S_ISREG(st.st_mode) ? TEntryKind::File : TEntryKind::Other;
    default: return TEntryKind::Other;  // devices, pipes, sockets
    }
}

enum class TRead { Read, Passed, Failed };

// Reads the folder at `path` when `enter` agrees with its identity (Passed when it does not).
// Read with readdir so that every name appears, also one that is not valid UTF-8: its bytes are
// kept (FileNameBytes.h), so that the run finds the file.
template <typename Enter>
TRead ReadFolder(const QByteArray& path, const TNameMask& mask, bool withFolders, const Enter& enter, TFolderContent& content)
{
    DIR* dir = opendir(path.constData());
    if (!dir) return TRead::Failed;
    struct stat st;
    if (fstat(dirfd(dir), &st) != 0) {
        closedir(dir);
        return TRead::Failed;
    }
    if (!enter(TFolderId{st.st_dev, st.st_ino})) {
        closedir(dir);
        return TRead::Passed;
    }
    for (;;) {
        errno = 0;
        const dirent* e = readdir(dir);
        if (!e) break;
        if (e->d_name[0] == '.') continue;  // hidden, and the folder's own entries
        const QString name = FileNameFromBytes(e->d_name);
        switch (KindOf(path, *e, mask.Matches(TextOfName(name)), withFolders)) {
        case TEntryKind::File: content.files.append(name); break;
        case TEntryKind::Folder: content.folders.push_back({name, QByteArray(e->d_name)}); break;
        case TEntryKind::Other: break;
        }
    }
    const bool whole = errno == 0;
    closedir(dir);
    return whole ? TRead::Read : TRead::Failed;
}

// The order of `names` in the user's alphabet ("čaj" between "c" and "d", "ch" after "h" in Czech),
// letter case aside; names equal to the collation keep one fixed order. The collation keys are made
// once per name, so a folder of many files is not collated anew at every comparison.
std::vector<int> LocaleOrder(const QStringList& names, const QCollator& collator)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<size_t>(names.size()));
    // Folded first: not every collator's keys honour its case insensitivity (the C locale's do not).
    for (const QString& name : names) keys.push_back(collator.sortKey(name.toCaseFolded()));
    std::vector<int> order(static_cast<size_t>(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
        return c != 0 ? c < 0 : names[a] < names[b];
    });
    return order;
}

QCollator ListCollator()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

QByteArray FolderBytes(const QString& folder)
{
    return QByteArray::fromStdString(PathBytes(folder.isEmpty() ? QStringLiteral(".") : folder));
}

}  // namespace

QStringList ListSourceFiles(const QString& folder, const QString& mask, QStringList* unlisted)
{
    TFolderContent content;
    if (ReadFolder(FolderBytes(folder), TNameMask(mask), false, [](TFolderId) { return true; }, content) != TRead::Read) {
        if (unlisted) unlisted->append(folder);
        return {};
    }
    QStringList names;
    names.reserve(content.files.size());
    for (int i : LocaleOrder(content.files, ListCollator())) names.append(content.files[i]);
    return names;
}

QStringList ListSourceTree(const QString& folder, const QString& mask, const QString& skip, QStringList* unlisted)
{
    const TNameMask names(mask);
    const QCollator collator = ListCollator();
    const std::optional<TFolderId> skipped = FolderIdOf(skip);
    std::set<TFolderId> entered;  // a folder reached twice (a bind mount) is listed once
    struct TPending {
        QByteArray path;
        QString relative;  // "" or "a/b/"
    };
    std::vector<TPending> pending{{FolderBytes(folder), QString()}};
    QStringList listed;
    while (!pending.empty()) {
        const TPending at = std::move(pending.back());
        pending.pop_back();
        const bool top = at.relative.isEmpty();
        const auto enter = [&](TFolderId id) { return (top || id != skipped) && entered.insert(id).second; };
        TFolderContent content;
        switch (ReadFolder(at.path, names, true, enter, content)) {
        case TRead::Read: break;
        case TRead::Passed: continue;
        case TRead::Failed:
            if (unlisted) unlisted->append(top ? folder : at.relative.chopped(1));
            continue;
        }
        for (int i : LocaleOrder(content.files, collator)) listed.append(at.relative + content.files[i]);
        QStringList folderNames;
        for (const TSubfolder& f : content.folders) folderNames.append(f.name);
        const std::vector<int> order = LocaleOrder(folderNames, collator);
        // Taken from the back: the first subfolder is read next.
        for (auto i = order.rbegin(); i != order.rend(); ++i) {
            const TSubfolder& f = content.folders[static_cast<size_t>(*i)];
            pending.push_back({at.path + '/' + f.entry, at.relative + f.name + QLatin1Char('/')});
        }
    }
    return listed;
}

QString SubfolderOf(const QString& listed) { return listed.left(listed.lastIndexOf(QLatin1Char('/')) + 1); }

}  // namespace velorin
