#include "batch/run/TargetPath.h"

#include "batch/files/SourceFiles.h"

namespace velorin {

QString TargetPathFor(const QString& destination, const QString& name, const TRunOptions& options)
{
    const QString subfolder = SubfolderOf(name);
    QString folder = destination;  // the test run's is not given its separator
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + subfolder + (options.usePrefix ? options.prefix : QString()) + name.mid(subfolder.size());
}

}  // namespace velorin
