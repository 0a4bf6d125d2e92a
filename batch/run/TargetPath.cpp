#include "batch/run/TargetPath.h"

#include "batch/files/SourceFiles.h"

namespace velorin {

QString TargetPathFor(const QString& destination, const QString& name, const TRunOptions& options)
{
    const QString subfolder = SubfolderOf(name);
    return destination + subfolder + (options.usePrefix ? options.prefix : QString()) + name.mid(subfolder.size());
}

}  // namespace velorin
