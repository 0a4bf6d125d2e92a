#include "batch/FileCopy.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include "batch/FileIdentity.h"
#include "imageio/io/AtomicFile.h"

namespace velorin {

bool CopyFileChecked(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile()) return false;
    if (SameFile(source, target)) return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    // Written through a temporary sibling: a failed copy leaves an existing target as it was.
    try {
        TAtomicFile out(target.toStdString());
        char buffer[1 << 16];
        for (;;) {
            qint64 n = in.read(buffer, sizeof(buffer));
            if (n < 0) return false;
            if (n == 0) break;
            if (out.Stream().Write(buffer, static_cast<size_t>(n)) != static_cast<size_t>(n)) return false;
        }
        return out.Commit();
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace velorin
