#include "batch/run/TargetPath.h"

#include "batch/files/SourceFiles.h"
#include "batch/photo/OutputFormat.h"

namespace velorin {

QString TargetPathFor(const QString& destination, const QString& name, const TRunOptions& options)
{
    const QString subfolder = SubfolderOf(name);
    QString folder = destination;  // the test run's is not given its separator
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    // In another format than its own, its name takes that format's extension (IMG_0001.HEIC as IMG_0001.jpg).
    return folder + subfolder + (options.usePrefix ? options.prefix : QString()) +
           TargetNameFor(name.mid(subfolder.size()), options.extra.format);
}

}  // namespace velorin
