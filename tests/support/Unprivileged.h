#pragma once
// Runs a check as an unprivileged user: root may write any file whatever its permissions, so a
// refused write can only be seen as another user. The check returns what went wrong, empty when
// nothing did; from the child process that text comes back through a pipe.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace velorin::test {

// Runs the check in a child process, whose changes (user, limits) leave the tests' own alone.
inline std::string InChildProcess(const std::function<std::string()>& check)
{
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const std::string result = check();
        size_t done = 0;
        while (done < result.size()) {
            const ssize_t n = write(channel[1], result.data() + done, result.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(channel[1]);
    std::string result;
    char buf[1024];
    for (ssize_t n; (n = read(channel[0], buf, sizeof(buf))) > 0;) result.append(buf, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) result += " (the check did not end normally)";
    return result;
}

inline std::string AsUnprivilegedUser(const std::function<std::string()>& check)
{
    if (geteuid() != 0) return check();
    return InChildProcess([&] { return setgid(65534) == 0 && setuid(65534) == 0 ? check() : "cannot become user 65534"; });
}

}  // namespace velorin::test
