#pragma once
// The folders below the target that a run over a folder tree writes into. Each is made when it is
// missing, or cleared of the temporary files of runs that are gone (as the target itself is when a
// run starts), once, before the run's first file goes there. Shared by the run's jobs.
#include <QString>

#include <mutex>
#include <set>
#include <string>

namespace velorin {

class TTargetFolders {
public:
    // `root`: the run's target folder, by its bytes, with its separator. Below it every folder is a
    // folder of its own: a link to a folder (elsewhere, or anywhere) is never written through.
    explicit TTargetFolders(std::string root = std::string()) : root_(std::move(root)) {}
    TTargetFolders(const TTargetFolders&) = delete;
    TTargetFolders& operator=(const TTargetFolders&) = delete;

    enum class TState { Ready, NotMade, Link };
    struct TPrepared {
        TState state = TState::Ready;
        QString link;  // for Link: the link's path below the root, "2019" or "2019/léto"
    };
    // Makes or clears `folder` (below the root, by its bytes: a source folder's name need not be
    // UTF-8): NotMade when it is not there and cannot be made.
    TPrepared Prepare(const std::string& folder);

private:
    std::mutex mutex_;
    std::string root_;
    std::set<std::string> ready_;
};

}  // namespace velorin
