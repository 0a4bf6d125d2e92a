#pragma once
// The folders below the target that a run over a folder tree writes into. Each is made when it is
// missing, or cleared of the temporary files of runs that are gone (as the target itself is when a
// run starts), once, before the run's first file goes there. Shared by the run's jobs.
#include <QSet>
#include <QString>

#include <mutex>

namespace velorin {

class TTargetFolders {
public:
    // `root`: the run's target folder, with its separator. Below it every folder is a folder of
    // its own: a link to a folder (elsewhere, or anywhere) is never written through.
    explicit TTargetFolders(const QString& root = QString()) : root_(root) {}
    TTargetFolders(const TTargetFolders&) = delete;
    TTargetFolders& operator=(const TTargetFolders&) = delete;

    enum class TState { Ready, NotMade, Link };
    struct TPrepared {
        TState state = TState::Ready;
        QString link;  // for Link: the link's path below the root, "2019" or "2019/léto"
    };
    // Makes or clears `folder` (below the root): NotMade when it is not there and cannot be made.
    TPrepared Prepare(const QString& folder);

private:
    std::mutex mutex_;
    QString root_;
    QSet<QString> ready_;
};

}  // namespace velorin
