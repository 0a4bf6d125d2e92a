/*
 * Asks the system for the user's name and the kernel release, and falls back to a fixed answer
 * when it gets none.
 */
#include "batch/log/SystemInfo.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "batch/log/BatchMessages.h"

namespace velorin {

QString CurrentUserName()
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name).left(1024);
    return TBatchMessages::UnknownUser();
}

QString ProgramVersionText() { return QStringLiteral("%1.%2").arg(1).arg(7); }

int SystemMajorVersion()
{
    utsname u;
    if (uname(&u) != 0) return 0;
    // A release such as "6.8.0" gives 6; one that does not start with a number gives 0.
    return QString::fromLatin1(u.release).section(QLatin1Char('.'), 0, 0).toInt();
}

}  // namespace velorin
