#include "imageio/io/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

constexpr size_t kRandomLength = 6;  // mkstemp's XXXXXX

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

[[noreturn]] void ThrowCreate(const std::string& target, const std::string& reason)
{
    throw EFCreateError("Cannot create file \"" + FullName(target) + "\". " + reason);
}

// flock, retried when a signal interrupts the wait.
bool Lock(int fd, int operation)
{
    int r;
    do r = flock(fd, operation);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

int OpenFolder(const std::string& folder) { return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// Exactly a name this class makes: the prefix and mkstemp's six letters or digits.
bool IsTemporaryName(const char* name)
{
    const size_t prefixLength = std::strlen(TAtomicFile::kPrefix);
    if (std::strncmp(name, TAtomicFile::kPrefix, prefixLength) != 0 || std::strlen(name) != prefixLength + kRandomLength)
        return false;
    for (const char* c = name + prefixLength; *c; ++c)
        if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9'))) return false;
    return true;
}

}  // namespace

TAtomicFile::TAtomicFile(const std::string& target) : target_(target)
{
    // A file the user may not write is refused as a plain create would refuse it, although the
    // rename would replace it. What a link leads to is neither asked nor copied: the link itself
    // is replaced by a new file.
    struct stat st;
    const bool replacesFile = lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (replacesFile && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) ThrowCreate(target, SystemErrorText(errno));
    mode_ = replacesFile ? (st.st_mode & 07777) : CreationMode();

    const std::string folder = FolderOf(target);
    // Without the folder lock (a folder that cannot be opened for reading) the file's own lock
    // still keeps a clean-up away once it is taken.
    folderLock_ = OpenFolder(folder);
    if (folderLock_ >= 0 && !Lock(folderLock_, LOCK_SH)) {
        close(folderLock_);
        folderLock_ = -1;
    }
    std::string pattern = folder + "/" + kPrefix + std::string(kRandomLength, 'X');
    fileLock_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fileLock_ < 0) {
        const int e = errno;
        Release();
        ThrowCreate(target, SystemErrorText(e));
    }
    temporary_ = pattern;
    Lock(fileLock_, LOCK_EX | LOCK_NB);  // nobody else knows the file yet
    try {
        stream_ = std::make_unique<TFileStream>(temporary_, TFileStream::Create);
    } catch (const EFCreateError& e) {
        // The stream names the temporary file; the user knows only the target.
        const std::string what = e.what();
        const size_t cut = what.rfind("\". ");
        Release();
        ThrowCreate(target, cut == std::string::npos ? what : what.substr(cut + 3));
    }
}

TAtomicFile::~TAtomicFile() { Release(); }

void TAtomicFile::Release()
{
    stream_.reset();
    if (!committed_ && !temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    if (fileLock_ >= 0) close(fileLock_);
    if (folderLock_ >= 0) close(folderLock_);
    fileLock_ = folderLock_ = -1;
}

bool TAtomicFile::Finish()
{
    if (finished_ || !stream_) return finished_;
    bool ok = stream_->Sync();
    stream_.reset();
    // The permissions come last, so a temporary file is only ever readable by its writer.
    if (ok && fchmod(fileLock_, mode_) != 0) ok = false;
    if (!ok) Release();
    finished_ = ok;
    return ok;
}

bool TAtomicFile::Commit()
{
    if (committed_ || (!finished_ && !Finish())) return committed_;
    if (rename(temporary_.c_str(), target_.c_str()) == 0) {
        committed_ = true;
        // The rename itself must reach the disk for the new file to survive a crash.
        int dir = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
    }
    Release();
    return committed_;
}

int TAtomicFile::RemoveLeftovers(const std::string& folder)
{
    const int lock = OpenFolder(folder.empty() ? "." : folder);
    if (lock < 0) return 0;
    // Every live writer holds the folder shared: an exclusive lock proves there is none.
    if (!Lock(lock, LOCK_EX | LOCK_NB)) {
        close(lock);
        return 0;
    }
    int removed = 0;
    const int listing = dup(lock);
    DIR* d = listing >= 0 ? fdopendir(listing) : nullptr;
    if (!d && listing >= 0) close(listing);
    while (d) {
        const dirent* e = readdir(d);
        if (!e) break;
        if (!IsTemporaryName(e->d_name)) continue;
        struct stat st;
        if (fstatat(lock, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        // A writer that could not lock the folder still holds its file.
        const int file = openat(lock, e->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (file < 0) continue;
        if (Lock(file, LOCK_EX | LOCK_NB) && unlinkat(lock, e->d_name, 0) == 0) ++removed;
        close(file);
    }
    if (d) closedir(d);
    close(lock);
    return removed;
}

}  // namespace velorin
