/*
 * Runs the batch program as a child process that a test can watch while it works. The constructor
 * forks and points the child's output at files before exec; Running() polls without blocking and
 * Wait() blocks until the child ends. The destructor waits too, so a child that does not end holds
 * up the test there.
 */
#pragma once
// velorin-batch started in the background, its standard output and error going to files.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velorin::test {

// Wait() gives the exit status, or minus the signal that killed it.
class BatchProcess {
public:
    BatchProcess(const std::vector<std::string>& args, const std::filesystem::path& out,
                 const std::filesystem::path& err = "/dev/null")
    {
        pid_ = fork();
        if (pid_ != 0) return;
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 126 stands for outputs that could not be set up, 127 below for a failed exec. _exit ends
        // the child without running the exit handlers it inherited from the test process.
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(VELORIN_BATCH_EXE)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(VELORIN_BATCH_EXE, argv.data());
        _exit(127);
    }
    ~BatchProcess() { Wait(); }
    pid_t Pid() const { return pid_; }
    bool Running()
    {
        if (status_ >= 0) return false;
        int s = 0;
        if (waitpid(pid_, &s, WNOHANG) != pid_) return true;
        status_ = WIFEXITED(s) ? WEXITSTATUS(s) : -WTERMSIG(s);
        return false;
    }
    int Wait()
    {
        if (status_ < 0 && pid_ > 0) {
            int s = 0;
            waitpid(pid_, &s, 0);
            status_ = WIFEXITED(s) ? WEXITSTATUS(s) : -WTERMSIG(s);
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace velorin::test
