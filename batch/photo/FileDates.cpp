/*
 * Reads and sets a file's access and modification times through POSIX calls that follow symbolic
 * links.
 */
#include "batch/photo/FileDates.h"

#include <fcntl.h>

namespace velorin {

std::optional<TFileTimes> ReadFileTimes(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    return TFileTimes{st.st_atim, st.st_mtim};
}

bool SetFileTimes(const std::string& path, const TFileTimes& times)
{
    // utimensat expects access first, then modification.
    const timespec both[2] = {times.access, times.modification};
    return utimensat(AT_FDCWD, path.c_str(), both, 0) == 0;
}

}  // namespace velorin
