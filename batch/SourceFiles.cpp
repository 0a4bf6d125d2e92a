#include "batch/SourceFiles.h"

#include <QDir>

namespace velorin {

QStringList ListSourceFiles(const QString& folder, const QString& mask)
{
    QDir dir(folder);
    dir.setNameFilters(mask.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString& n : dir.entryList()) names.append(n);
    return names;
}

}  // namespace velorin
