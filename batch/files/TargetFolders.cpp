#include "batch/files/TargetFolders.h"

#include <filesystem>
#include <system_error>

#include "imageio/io/AtomicFile.h"

namespace velorin {

bool TTargetFolders::Prepare(const std::string& folder)
{
    // Held while the folder is made or cleared: no file of the run is written there meanwhile.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (ready_.count(folder)) return true;
    const std::filesystem::path path = folder;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) TAtomicFile::RemoveLeftovers(path.string());
    else if (!std::filesystem::create_directories(path, error) || error) return false;
    ready_.insert(folder);
    return true;
}

}  // namespace velorin
