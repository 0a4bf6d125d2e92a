#include "batch/files/TargetFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "batch/files/FileNameBytes.h"
#include "imageio/io/AtomicFile.h"

namespace velorin {

TTargetFolders::TPrepared TTargetFolders::Prepare(const std::string& folder)
{
    // Held while the folder is made or cleared: no file of the run is written there meanwhile.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (ready_.count(folder)) return {};
    if (root_.empty() || folder.compare(0, root_.size(), root_) != 0) {
        const std::filesystem::path path = folder;
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) TAtomicFile::RemoveLeftovers(path.string());
        else if (!std::filesystem::create_directories(path, error) || error) return {TState::NotMade, {}};
        ready_.insert(folder);
        return {};
    }
    // Folder by folder from the root, each looked at itself, a link not followed, and made when
    // missing.
    bool existed = true;
    for (size_t from = root_.size(); from < folder.size();) {
        size_t end = folder.find('/', from);
        if (end == std::string::npos) end = folder.size();
        if (end == from) {
            ++from;
            continue;
        }
        const std::string path = folder.substr(0, end);
        from = end + 1;
        struct stat st;
        if (lstat(path.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode)) return {TState::Link, PathFromBytes(path.substr(root_.size()))};
            if (!S_ISDIR(st.st_mode)) return {TState::NotMade, {}};
            continue;
        }
        existed = false;
        if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return {TState::NotMade, {}};
    }
    if (existed) TAtomicFile::RemoveLeftovers(folder);
    ready_.insert(folder);
    return {};
}

}  // namespace velorin
