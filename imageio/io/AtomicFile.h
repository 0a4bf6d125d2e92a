#pragma once
// Writes a file through a temporary sibling that replaces the target only when complete,
// so a failed save never damages an existing file (also when it is the source being resized).
#include <sys/types.h>

#include <memory>
#include <string>

#include "imageio/io/Stream.h"

namespace velorin {

class TAtomicFile {
public:
    // Throws EFCreateError like a plain create: also when the target is a file that may not be
    // written. A link at the target is replaced, never written through.
    explicit TAtomicFile(const std::string& target);
    ~TAtomicFile();  // removes the temporary file unless committed
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    TStream& Stream() { return *stream_; }
    // Flushes to disk and gives the file its permissions (those of the regular file it replaces, else
    // the umask's); false on failure. The file stays under its temporary name until Commit, so that
    // a caller can put files in place in an order of its own.
    bool Finish();
    // Finishes when not yet done and renames over the target; false (and the target untouched) on
    // failure.
    bool Commit();
    const std::string& TemporaryName() const { return temporary_; }

    // Temporary files are named this and six letters or digits.
    static const char* const kPrefix;
    // Removes the temporary files in a folder that no live writer holds any more, and returns how
    // many. While its temporary file exists, every writer holds a shared lock on the folder and a
    // lock on the file; leftovers are removed only under an exclusive lock on the folder, so the
    // files of another run writing there at the same time are never touched. When another writer
    // holds the folder, nothing is removed: the next run that finds the folder free does it.
    static int RemoveLeftovers(const std::string& folder);

private:
    void Release();

    std::string target_;
    std::string temporary_;
    mode_t mode_ = 0;      // the finished file's permissions, given just before it takes the target's place
    int folderLock_ = -1;  // the folder, locked shared
    int fileLock_ = -1;    // the temporary file, locked exclusive
    std::unique_ptr<TFileStream> stream_;
    bool finished_ = false, committed_ = false;
};

}  // namespace velorin
