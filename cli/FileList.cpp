#include "cli/FileList.h"

#include <QFile>

#include <cstdio>

#include "cli/CliMessages.h"

namespace velorin {

bool ReadFileList(const QString& list, QStringList& paths, QString& error)
{
    QFile file;
    const bool opened = list == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : (file.setFileName(list), file.open(QIODevice::ReadOnly));
    if (!opened) {
        error = TCliMessages::ListUnreadable(list, file.errorString());
        return false;
    }
    // Read whole, not line by line: a path may hold any byte but a newline.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = TCliMessages::ListUnreadable(list, file.errorString());
        return false;
    }
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (!line.isEmpty()) paths << QString::fromUtf8(line);
    }
    return true;
}

}  // namespace velorin
