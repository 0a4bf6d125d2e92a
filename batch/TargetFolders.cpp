#include "batch/TargetFolders.h"

#include <QDir>
#include <QFileInfo>

#include "imageio/io/AtomicFile.h"

namespace velorin {

bool TTargetFolders::Prepare(const QString& folder)
{
    // Held while the folder is made or cleared: no file of the run is written there meanwhile.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (ready_.contains(folder)) return true;
    if (QFileInfo(folder).isDir()) TAtomicFile::RemoveLeftovers(folder.toStdString());
    else if (!QDir().mkpath(folder)) return false;
    ready_.insert(folder);
    return true;
}

}  // namespace velorin
