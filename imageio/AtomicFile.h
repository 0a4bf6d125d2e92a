#pragma once
// Writes a file through a temporary sibling that replaces the target only when complete,
// so a failed save never damages an existing file (also when it is the source being resized).
#include <memory>
#include <string>

#include "imageio/Stream.h"

namespace velorin {

class TAtomicFile {
public:
    explicit TAtomicFile(const std::string& target);  // throws EFCreateError like a plain create
    ~TAtomicFile();                                    // removes the temporary file unless committed
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    TStream& Stream() { return *stream_; }
    // Flushes to disk and renames over the target; false (and the target untouched) on failure.
    bool Commit();
    const std::string& TemporaryName() const { return temporary_; }

    // Temporary files start with this, so a later run can recognise and remove leftovers.
    static const char* const kPrefix;
    // Removes leftovers of killed runs in a folder; returns how many were removed.
    static int RemoveLeftovers(const std::string& folder);

private:
    std::string target_;
    std::string temporary_;
    std::unique_ptr<TFileStream> stream_;
    bool committed_ = false;
};

}  // namespace velorin
