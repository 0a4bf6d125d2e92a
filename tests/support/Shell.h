#pragma once
// Commands run through the shell by the tests that read their output (velorin-batch, exiftool).
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace velorin::test {

// What the command printed on its standard output; its exit status in `status` when given.
inline std::string Shell(const std::string& command, int* status = nullptr)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) out.append(buf, n);
    const int s = pclose(p);
    if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
}

// A test's own path in single quotes for the shell (built apart: GCC 12 warns falsely on a literal
// added to a string here).
inline std::string Quoted(const std::filesystem::path& path)
{
    std::string quoted(1, '\'');
    quoted.append(path.string()).push_back('\'');
    return quoted;
}

}  // namespace velorin::test
