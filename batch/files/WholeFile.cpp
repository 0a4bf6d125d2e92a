#include "batch/files/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "batch/files/FileNameBytes.h"
#include "imageio/io/AtomicFile.h"

namespace velorin {

namespace {

QString Reason(int error) { return QString::fromStdString(SystemErrorText(error)); }

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of links leads to, each relative link taken from its own folder; the path
// itself when it is no link (or the chain does not end).
std::string LinkTarget(const std::string& path)
{
    std::string at = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        char buffer[4096];
        const ssize_t n = readlink(at.c_str(), buffer, sizeof(buffer));
        if (n <= 0 || n == static_cast<ssize_t>(sizeof(buffer))) return at;
        const std::string link(buffer, static_cast<size_t>(n));
        at = link[0] == '/' ? link : FolderOf(at) + "/" + link;
    }
    return path;
}

bool WriteAll(int fd, const char* data, size_t size, off_t at, bool positioned)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = positioned ? pwrite(fd, data + done, size - done, at + static_cast<off_t>(done))
                                     : write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, QByteArray& bytes, qint64 size)
{
    bytes.resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, bytes.data() + done, static_cast<size_t>(size - done), done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// A pipe or a device (the terminal, /dev/null): written as it is, without waiting to open it.
QString WriteToDevice(const std::string& path, const QByteArray& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Reason(errno);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QString reason;
    if (!WriteAll(fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0, false)) reason = Reason(errno);
    if (close(fd) != 0 && reason.isEmpty() && errno != EINTR) reason = Reason(errno);
    return reason;
}

// A file the user may write in a folder where he may not create one: the new bytes go over the old
// ones, and on failure the old ones go back, which needs no room the file did not already have.
QString WriteInPlace(const std::string& path, const QByteArray& bytes)
{
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Reason(errno);
    struct stat st;
    QByteArray old;
    QString reason;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !ReadAll(fd, old, st.st_size)) {
        reason = Reason(errno ? errno : EINVAL);
    } else if (!WriteAll(fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0, true) ||
               ftruncate(fd, bytes.size()) != 0 || fsync(fd) != 0) {
        reason = Reason(errno);
        if (WriteAll(fd, old.constData(), static_cast<size_t>(old.size()), 0, true)) {
            if (ftruncate(fd, old.size()) == 0) fsync(fd);
        }
    }
    if (close(fd) != 0 && reason.isEmpty() && errno != EINTR) reason = Reason(errno);
    return reason;
}

QString WriteThroughTemporary(const std::string& path, const QByteArray& bytes)
{
    try {
        TAtomicFile file(path);
        errno = 0;
        if (file.Stream().Write(bytes.constData(), static_cast<size_t>(bytes.size())) != static_cast<size_t>(bytes.size()))
            return Reason(errno ? errno : EIO);
        if (!file.Commit()) return Reason(errno ? errno : EIO);
        return {};
    } catch (const EFCreateError& e) {
        // The error names the file; what is wanted here is only why.
        const std::string what = e.what();
        const size_t cut = what.rfind("\". ");
        return QString::fromStdString(cut == std::string::npos ? what : what.substr(cut + 3));
    }
}

}  // namespace

bool ReadWholeFile(const QString& path, qint64 limit, QByteArray& bytes)
{
    bytes.clear();
    const std::string name = PathBytes(path);
    struct stat st;
    if (stat(name.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    if (!S_ISREG(st.st_mode) || st.st_size > limit) return false;
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    // Asked again of what was opened, in case the name changed meanwhile.
    const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limit && ReadAll(fd, bytes, st.st_size);
    close(fd);
    if (!ok) bytes.clear();
    return ok;
}

QString ReplaceWholeFile(const QString& path, const QByteArray& bytes, bool devicesToo)
{
    const std::string target = LinkTarget(PathBytes(path));
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return Reason(EISDIR);
        return devicesToo ? WriteToDevice(target, bytes) : QStringLiteral("Not a regular file");
    }
    if (exists && faccessat(AT_FDCWD, FolderOf(target).c_str(), W_OK, AT_EACCESS) != 0 &&
        faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0)
        return WriteInPlace(target, bytes);
    return WriteThroughTemporary(target, bytes);
}

}  // namespace velorin
