#pragma once
// A file's access and modification times, carried from a source to what a run writes of it.
#include <sys/stat.h>

#include <optional>
#include <string>

namespace velorin {

struct TFileTimes {
    timespec access{};
    timespec modification{};
};

// The times of the file the path leads to, to the nanosecond where the file system keeps them.
std::optional<TFileTimes> ReadFileTimes(const std::string& path);
// Gives the file (not a link's own entry) those times; false when the system refuses.
bool SetFileTimes(const std::string& path, const TFileTimes& times);

}  // namespace velorin
