#include "imageio/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velorin {

const char* const TAtomicFile::kPrefix = ".velorin-tmp-";

namespace {

mode_t CreationMode()
{
    static const mode_t mode = [] {
        mode_t mask = umask(0);
        umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string FullName(const std::string& name)
{
    char buf[PATH_MAX];
    if (realpath(name.c_str(), buf)) return buf;
    std::string folder = FolderOf(name);
    if (realpath(folder.c_str(), buf)) return std::string(buf) + name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/'));
    return name;
}

}  // namespace

TAtomicFile::TAtomicFile(const std::string& target) : target_(target)
{
    std::string pattern = FolderOf(target) + "/" + kPrefix + "XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0) {
        int e = errno;
        throw EFCreateError("Cannot create file \"" + FullName(target) + "\". " + SystemErrorText(e));
    }
    struct stat st;
    fchmod(fd, stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : CreationMode());
    close(fd);
    temporary_ = pattern;
    try {
        stream_ = std::make_unique<TFileStream>(temporary_, TFileStream::Create);
    } catch (const EFCreateError&) {
        int e = errno;
        unlink(temporary_.c_str());
        throw EFCreateError("Cannot create file \"" + FullName(target) + "\". " + SystemErrorText(e));
    }
}

TAtomicFile::~TAtomicFile()
{
    stream_.reset();
    if (!committed_ && !temporary_.empty()) unlink(temporary_.c_str());
}

bool TAtomicFile::Commit()
{
    if (committed_ || !stream_) return committed_;
    bool ok = stream_->Sync();
    stream_.reset();
    if (ok && rename(temporary_.c_str(), target_.c_str()) == 0) {
        committed_ = true;
        // The rename itself must reach the disk for the new file to survive a crash.
        int dir = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
    }
    return committed_;
}

int TAtomicFile::RemoveLeftovers(const std::string& folder)
{
    DIR* d = opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return 0;
    int removed = 0;
    const size_t prefixLength = std::strlen(kPrefix);
    while (dirent* e = readdir(d)) {
        if (std::strncmp(e->d_name, kPrefix, prefixLength) != 0) continue;
        std::string path = (folder.empty() ? std::string(".") : folder) + "/" + e->d_name;
        if (unlink(path.c_str()) == 0) ++removed;
    }
    closedir(d);
    return removed;
}

}  // namespace velorin
