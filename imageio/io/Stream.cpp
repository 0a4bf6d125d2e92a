#include "imageio/io/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace velorin {

namespace {
std::string FullName(const std::string& name)
{
    char buf[PATH_MAX];
    if (realpath(name.c_str(), buf)) return buf;
    if (!name.empty() && name[0] == '/') return name;
    if (getcwd(buf, sizeof(buf))) return std::string(buf) + "/" + name;
    return name;
}
std::string NotRegularText(const struct stat& st)
{
    return S_ISDIR(st.st_mode) ? SystemErrorText(EISDIR) : "Not a regular file";
}
}  // namespace

std::string SystemErrorText(int error) { return std::strerror(error); }

TFileStream::TFileStream(const std::string& fileName, Mode mode)
{
    if (mode == OpenRead) {
        // Only a regular file is read: a pipe or a device would hold the open, or every read, for
        // as long as nobody writes to it, and opening some devices does something. Asked before the
        // open, and again of what was opened (without waiting) in case the name changed meanwhile.
        struct stat st;
        std::string reason;
        if (stat(fileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) reason = NotRegularText(st);
        if (reason.empty()) {
            // Read without moving the access time where the system allows it (the user's own
            // files): a photo only read stays as it was, and --keep-dates hands on its own time.
            fd_ = open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOATIME);
            if (fd_ < 0 && (errno == EPERM || errno == EINVAL)) fd_ = open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd_ < 0) reason = SystemErrorText(errno);
            else if (fstat(fd_, &st) != 0) reason = SystemErrorText(errno);
            else if (!S_ISREG(st.st_mode)) reason = NotRegularText(st);
            if (fd_ >= 0 && !reason.empty()) {
                close(fd_);
                fd_ = -1;
            }
        }
        if (fd_ < 0) throw EFOpenError("Cannot open file \"" + FullName(fileName) + "\". " + reason);
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    } else {
        fd_ = open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            int e = errno;
            throw EFCreateError("Cannot create file \"" + FullName(fileName) + "\". " + SystemErrorText(e));
        }
    }
}

TFileStream::~TFileStream()
{
    if (fd_ >= 0) close(fd_);
}

size_t TFileStream::Read(void* data, size_t count)
{
    size_t done = 0;
    while (done < count) {
        ssize_t n = read(fd_, static_cast<uint8_t*>(data) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

size_t TFileStream::Write(const void* data, size_t count)
{
    size_t done = 0;
    while (done < count) {
        ssize_t n = write(fd_, static_cast<const uint8_t*>(data) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

int64_t TFileStream::Position() const { return lseek(fd_, 0, SEEK_CUR); }
void TFileStream::SetPosition(int64_t position) { lseek(fd_, position, SEEK_SET); }
int64_t TFileStream::Size() const
{
    struct stat st;
    return fstat(fd_, &st) == 0 ? st.st_size : 0;
}
bool TFileStream::Sync() { return fsync(fd_) == 0; }

size_t TMemoryStream::Read(void* data, size_t count)
{
    if (position_ >= Size()) return 0;
    size_t n = std::min(count, static_cast<size_t>(Size() - position_));
    std::memcpy(data, data_.data() + position_, n);
    position_ += static_cast<int64_t>(n);
    return n;
}

size_t TMemoryStream::Write(const void* data, size_t count)
{
    size_t end = static_cast<size_t>(position_) + count;
    if (end > data_.size()) data_.resize(end);
    std::memcpy(data_.data() + position_, data, count);
    position_ = static_cast<int64_t>(end);
    return count;
}

void TMemoryStream::SetPosition(int64_t position) { position_ = std::clamp<int64_t>(position, 0, Size()); }

TBufferedReadStream::TBufferedReadStream(TStream& inner, size_t bufferSize)
    : inner_(inner), buffer_(bufferSize), bufferStart_(inner.Position())
{
}

size_t TBufferedReadStream::Read(void* data, size_t count)
{
    uint8_t* out = static_cast<uint8_t*>(data);
    size_t done = 0;
    while (done < count) {
        if (offset_ == filled_) {
            bufferStart_ += static_cast<int64_t>(filled_);
            offset_ = filled_ = 0;
            if (count - done >= buffer_.size()) {
                // Large reads go straight through.
                size_t n = inner_.Read(out + done, count - done);
                bufferStart_ += static_cast<int64_t>(n);
                return done + n;
            }
            filled_ = inner_.Read(buffer_.data(), buffer_.size());
            if (filled_ == 0) break;
        }
        size_t n = std::min(count - done, filled_ - offset_);
        std::memcpy(out + done, buffer_.data() + offset_, n);
        offset_ += n;
        done += n;
    }
    return done;
}

void TBufferedReadStream::SetPosition(int64_t position)
{
    if (position >= bufferStart_ && position <= bufferStart_ + static_cast<int64_t>(filled_)) {
        offset_ = static_cast<size_t>(position - bufferStart_);
        return;
    }
    inner_.SetPosition(position);
    bufferStart_ = inner_.Position();
    offset_ = filled_ = 0;
}

}  // namespace velorin
