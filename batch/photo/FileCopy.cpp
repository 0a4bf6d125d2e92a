#include "batch/photo/FileCopy.h"

#include "batch/files/FileIdentity.h"
#include "batch/files/FileNameBytes.h"
#include "imageio/io/AtomicFile.h"

namespace velorin {

bool CopyFileChecked(const QString& source, const QString& target, std::unique_ptr<TAtomicFile>* renameLater)
{
    return CopyFileChecked(PathBytes(source), PathBytes(target), renameLater);
}

bool CopyFileChecked(const std::string& source, const std::string& target, std::unique_ptr<TAtomicFile>* renameLater)
{
    if (SameFile(source, target)) return false;
    // Written through a temporary sibling: a failed copy leaves an existing target as it was.
    try {
        TFileStream in(source, TFileStream::OpenRead);
        auto out = std::make_unique<TAtomicFile>(target);
        char buffer[1 << 16];
        for (;;) {
            const size_t n = in.Read(buffer, sizeof(buffer));
            if (n == 0) break;
            if (out->Stream().Write(buffer, n) != n) return false;
        }
        if (in.Position() != in.Size()) return false;  // a read that failed before the end
        if (!renameLater) return out->Commit();
        if (!out->Finish()) return false;
        *renameLater = std::move(out);
        return true;
    } catch (const EFileError&) {
        return false;
    }
}

}  // namespace velorin
