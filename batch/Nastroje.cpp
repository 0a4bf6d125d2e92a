#include "batch/Nastroje.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include "imageio/AtomicFile.h"

namespace velorin {

void PushRecent(QStringList& list, const QString& item, int maximum)
{
    int found = -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(item, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    if (found >= 0) {
        list.removeAt(found);
        list.prepend(item);
        return;
    }
    if (list.size() < maximum) {
        list.prepend(item);
    } else if (maximum > 0) {
        list.removeLast();
        list.prepend(item);
    }
}

bool CopyFileChecked(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile()) return false;
    if (source.toLower() == target.toLower()) return false;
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

QString RepeatChar(QChar c, int count) { return count <= 0 ? QString() : QString(count, c); }

int ParseIntLoose(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("0")) return 0;
    QString kept;
    for (QChar c : text)
        if (c == QLatin1Char('+') || c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            kept.append(c);
    if (kept.isEmpty()) kept = QStringLiteral("0");
    bool ok = false;
    int v = kept.toInt(&ok, 10);
    return ok ? v : 0;
}

void SplitBars(const QString& text, QStringList& list)
{
    list.clear();
    QString piece;
    for (QChar c : text) {
        if (c == QLatin1Char('|')) {
            list.append(piece);
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    list.append(piece);
}

QString CurrentUserName()
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name).left(1024);
    return QStringLiteral("nenalezeno");
}

QString ProgramVersionText() { return QStringLiteral("%1.%2").arg(1).arg(7); }

int SystemMajorVersion()
{
    utsname u;
    if (uname(&u) != 0) return 0;
    return QString::fromLatin1(u.release).section(QLatin1Char('.'), 0, 0).toInt();
}

}  // namespace velorin
