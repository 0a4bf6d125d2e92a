#include "batch/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "batch/IniFile.h"
#include "batch/RecentList.h"

namespace velorin {

const char* const kHistorySource = "AdresarZdroj";
const char* const kHistoryDestination = "AdresarCil";

namespace {
const QString kSection = QStringLiteral("Konfigurace");
const QString kMethodKey = QStringLiteral("MetodaVyhlazovani");
const QString kAbsent = QStringLiteral("none");
}  // namespace

QString TSettings::DefaultPath()
{
    return PathFor(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath());
}

QString TSettings::PathFor(const QString& dir)
{
    const QString beside = dir + QStringLiteral("/Velorin.ini");
    const QFileInfo file(beside), folder(dir);
    // An installed program (bin/ beside share/velorin/) writes nothing into its folder, even
    // when it may (run by root), like every program in /usr/bin.
    const bool installed = QFileInfo(dir + QStringLiteral("/../share/velorin")).isDir();
    if (!installed && ((file.exists() && file.isWritable()) || (!file.exists() && folder.isWritable()))) return beside;
    QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config/Velorin");
    QDir().mkpath(config);
    return config + QStringLiteral("/Velorin.ini");
}

int TSettings::ReadMethod() const { return TIniFile(path_).ReadInteger(kSection, kMethodKey, 2); }

void TSettings::WriteMethod(int index) const { TIniFile(path_).WriteInteger(kSection, kMethodKey, index); }

QStringList TSettings::ReadHistory(const QString& kind) const
{
    TIniFile ini(path_);
    QStringList list;
    for (int n = 1; n <= kHistoryLength; ++n) {
        const QString v = ini.ReadString(kind, kind + QString::number(n), kAbsent);
        if (v != kAbsent && !v.isEmpty()) list.append(v);
    }
    return list;
}

void TSettings::RememberFolder(const QString& folder, const QString& kind) const
{
    QStringList list = ReadHistory(kind);
    PushRecent(list, folder, kHistoryLength);
    TIniFile ini(path_);
    for (int n = 1; n <= list.size(); ++n) ini.WriteString(kind, kind + QString::number(n), list[n - 1]);
}

}  // namespace velorin
