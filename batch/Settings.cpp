#include "batch/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
const QString kFileName = QStringLiteral("Velorin.ini");

// An existing file is written in place (see TIniFile), a new one needs its folder.
bool CanWrite(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists()) return file.isFile() && file.isWritable();
    return QFileInfo(file.absolutePath()).isWritable();
}
}  // namespace

QString TSettings::DefaultPath()
{
    return PathFor(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath());
}

QString TSettings::PathFor(const QString& dir)
{
    // An installed program (bin/ beside share/velorin/) keeps its file in the user's folder and
    // writes nothing into its own, even when it may (run by root), like every program in /usr/bin.
    if (QFileInfo(dir + QStringLiteral("/../share/velorin")).isDir()) return UserPath();
    return dir + QLatin1Char('/') + kFileName;
}

QString TSettings::UserPath()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config/Velorin");
    return config + QLatin1Char('/') + kFileName;
}

QString TSettings::WritePath() const { return fallback_.isEmpty() || CanWrite(path_) ? path_ : fallback_; }

QString TSettings::ReadPath() const
{
    const QString written = WritePath();
    return written != path_ && QFileInfo::exists(written) ? written : path_;
}

QString TSettings::PrepareWrite() const
{
    const QString target = WritePath();
    // An installed program's file is the user's from the start; its folder is made by the first write.
    if (target == path_ && target == UserPath()) QDir().mkpath(QFileInfo(target).absolutePath());
    if (target == path_ || QFileInfo::exists(target)) return target;
    // The first write that cannot go beside the program: the user's file starts from that one,
    // so that nothing kept there is lost.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (QFileInfo(path_).isFile() && QFile::copy(path_, target))
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

int TSettings::ReadMethod() const { return TIniFile(ReadPath()).ReadInteger(kSection, kMethodKey, 2); }

void TSettings::WriteMethod(int index) const { TIniFile(PrepareWrite()).WriteInteger(kSection, kMethodKey, index); }

TExtraOptions TSettings::ReadExtraOptions() const
{
    return velorin::ReadExtraOptions(TIniFile(ReadPath()), QString::fromLatin1(kExtraSection));
}

void TSettings::WriteExtraOptions(const TExtraOptions& options) const
{
    velorin::WriteExtraOptions(TIniFile(PrepareWrite()), QString::fromLatin1(kExtraSection), options);
}

QStringList TSettings::ReadHistory(const QString& kind) const
{
    TIniFile ini(ReadPath());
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
    TIniFile ini(PrepareWrite());
    for (int n = 1; n <= list.size(); ++n) ini.WriteString(kind, kind + QString::number(n), list[n - 1]);
}

}  // namespace velorin
