#pragma once
// The folders below the target that a run over a folder tree writes into. Each is made when it is
// missing, or cleared of the temporary files of runs that are gone (as the target itself is when a
// run starts), once, before the run's first file goes there. Shared by the run's jobs.
#include <mutex>
#include <set>
#include <string>

namespace velorin {

class TTargetFolders {
public:
    TTargetFolders() = default;
    TTargetFolders(const TTargetFolders&) = delete;
    TTargetFolders& operator=(const TTargetFolders&) = delete;

    // False when the folder is not there and cannot be made.
    bool Prepare(const std::string& folder);  // by its bytes: a source folder's name need not be UTF-8

private:
    std::mutex mutex_;
    std::set<std::string> ready_;
};

}  // namespace velorin
