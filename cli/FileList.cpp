#include "cli/FileList.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "batch/files/FileNameBytes.h"
#include "cli/CliMessages.h"

namespace velorin {

namespace {

// The longest path the system takes, its closing NUL included.
constexpr qsizetype kLongestLine = 4096;

}  // namespace

bool ReadFileList(const QString& list, QStringList& paths, QString& error)
{
    const bool standardInput = list == QLatin1String("-");
    const int fd = standardInput ? STDIN_FILENO : open(PathBytes(list).c_str(), O_RDONLY | O_CLOEXEC);
    const auto fail = [&](const QString& reason) {
        error = TCliMessages::ListUnreadable(list, reason);
        if (fd >= 0 && !standardInput) close(fd);
        return false;
    };
    if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // Read as it comes, line by line: a list is lines of paths, so a line longer than any path, or
    // one holding a NUL byte that no path holds, ends the reading (a device that never ends among them).
    QByteArray line;
    int number = 1;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                if (line.endsWith('\r')) line.chop(1);
                if (!line.isEmpty()) paths << FileNameFromBytes(line);
                line.clear();
                ++number;
            } else if (c == '\0') {
                return fail(TCliMessages::ListLineWithNul(number));
            } else if (line.size() + 1 >= kLongestLine) {
                return fail(TCliMessages::ListLineTooLong(number, static_cast<int>(kLongestLine - 1)));
            } else {
                line += c;
            }
        }
        if (n == 0) break;
    }
    if (line.endsWith('\r')) line.chop(1);
    if (!line.isEmpty()) paths << FileNameFromBytes(line);
    if (!standardInput) close(fd);
    return true;
}

}  // namespace velorin
