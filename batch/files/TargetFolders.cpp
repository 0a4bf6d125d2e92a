#include "batch/files/TargetFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "batch/files/FileNameBytes.h"
#include "imageio/io/AtomicFile.h"

namespace velorin {

TTargetFolders::TPrepared TTargetFolders::Prepare(const QString& folder)
{
    // Held while the folder is made or cleared: no file of the run is written there meanwhile.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (ready_.contains(folder)) return {};
    if (root_.isEmpty() || !folder.startsWith(root_)) {
        // By its bytes: a source folder's name need not be UTF-8.
        const std::filesystem::path path = PathBytes(folder);
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) TAtomicFile::RemoveLeftovers(path.string());
        else if (!std::filesystem::create_directories(path, error) || error) return {TState::NotMade, {}};
        ready_.insert(folder);
        return {};
    }
    // Folder by folder from the root, each looked at itself, a link not followed, and made when
    // missing.
    QString at = root_;
    bool existed = true;
    for (const QString& part : folder.mid(root_.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at += part + QLatin1Char('/');
        const std::string path = PathBytes(at.chopped(1));
        struct stat st;
        if (lstat(path.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode)) return {TState::Link, at.mid(root_.size()).chopped(1)};
            if (!S_ISDIR(st.st_mode)) return {TState::NotMade, {}};
            continue;
        }
        existed = false;
        if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return {TState::NotMade, {}};
    }
    if (existed) TAtomicFile::RemoveLeftovers(PathBytes(folder));
    ready_.insert(folder);
    return {};
}

}  // namespace velorin
