#include "batch/SourceFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

#include "batch/FileNameBytes.h"

namespace velorin {

QStringList ListSourceFiles(const QString& folder, const QString& mask)
{
    // Read with readdir so that every name appears, also one that is not valid UTF-8: its bytes are
    // kept (FileNameBytes.h), so that the run finds the file.
    QList<QRegularExpression> patterns;
    for (const QString& m : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(m),
                                           QRegularExpression::CaseInsensitiveOption));
    QStringList names;
    const QByteArray path = QByteArray::fromStdString(PathBytes(folder.isEmpty() ? QStringLiteral(".") : folder));
    DIR* dir = opendir(path.constData());
    if (!dir) return names;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;  // hidden, and the folder's own entries
        struct stat st;
        const QByteArray full = path + '/' + e->d_name;
        if (stat(full.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const QString name = FileNameFromBytes(e->d_name);
        const QString text = TextOfName(name);
        for (const QRegularExpression& p : patterns)
            if (p.match(text).hasMatch()) {
                names.append(name);
                break;
            }
    }
    closedir(dir);
    // In the user's alphabetical order ("čaj" between "c" and "d", "ch" after "h" in Czech), letter
    // case aside; names equal to the collation keep one fixed order.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const int c = collator.compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

}  // namespace velorin
