#pragma once
// A saved log compared across runs: each line without its time column.
#include <string>

namespace velorin::test {

inline std::string WithoutTimes(const std::string& log)
{
    std::string out;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const size_t tab = log.find('\t', start);
        const size_t from = tab < end ? tab + 1 : start;
        out += log.substr(from, end - from) + "\n";
        start = end + 1;
    }
    return out;
}

}  // namespace velorin::test
