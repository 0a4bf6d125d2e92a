/*
 * Keeps the program's settings in an INI file and decides which file that is. Reads go through
 * ReadPath and writes through PrepareWrite, both asked anew on each call. When the file at path_
 * cannot be written and there is a fallback, the first write copies it to the fallback, and from
 * then on reads follow it there. Window state, folder histories and presets are sections of the
 * same file; a preset's section is its name behind a fixed prefix.
 */
#include "batch/options/Settings.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include "batch/log/Language.h"
#include "batch/options/IniFile.h"
#include "batch/options/RecentList.h"
#include "batch/options/SavedRunOptions.h"

namespace velorin {

// Each serves both as a section's name and as the stem of its numbered keys, such as
// AdresarZdroj1.
const char* const kHistorySource = "AdresarZdroj";
const char* const kHistoryDestination = "AdresarCil";

namespace {
const QString kSection = QStringLiteral("Konfigurace");
// Must equal the method key in SavedRunOptions.cpp: ReadWindow reads through that one what
// WriteMethod stores through this one.
const QString kMethodKey = QStringLiteral("MetodaVyhlazovani");
const QString kLanguageKey = QStringLiteral("Jazyk");
// Stands for a missing history entry; an entry that holds this very word counts as missing too.
const QString kAbsent = QStringLiteral("none");
const QString kFileName = QStringLiteral("Velorin.ini");
const QString kSourceKey = QStringLiteral("Zdroj");
const QString kDestinationKey = QStringLiteral("Cil");
const QString kWindowWidthKey = QStringLiteral("SirkaOkna");
const QString kWindowHeightKey = QStringLiteral("VyskaOkna");
const QString kPresetPrefix = QStringLiteral("Predvolba ");

// Trimmed here, so that reading, writing and deleting agree on one section for " Web " and "Web".
QString PresetSection(const QString& name) { return kPresetPrefix + name.trimmed(); }

// An existing file is written in place (see TIniFile), a new one needs its folder.
bool CanWrite(const QString& path)
{
    const QFileInfo file(path);
    // For an existing file only its own permission counts, not the folder's; a folder of that name
    // is refused.
    if (file.exists()) return file.isFile() && file.isWritable();
    return QFileInfo(file.absolutePath()).isWritable();
}
}  // namespace

QString TSettings::DefaultPath()
{
    // applicationDirPath needs an application object; without one the current folder is used.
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
    // Named here rather than by the application's name, so that velorin-batch finds it as well.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Velorin/") + kFileName;
}

// Without a fallback path_ is returned even if it cannot be written, and the failure then shows in
// the write itself.
QString TSettings::WritePath() const { return fallback_.isEmpty() || CanWrite(path_) ? path_ : fallback_; }

QString TSettings::ReadPath() const
{
    const QString written = WritePath();
    // Until the fallback exists, reads stay with path_, so that settings kept there are seen
    // before the first write.
    return written != path_ && QFileInfo::exists(written) ? written : path_;
}

QString TSettings::PrepareWrite() const
{
    const QString target = WritePath();
    // An installed program's file is the user's from the start; its folder is made by the first write.
    if (target == path_ && target == UserPath()) QDir().mkpath(QFileInfo(target).absolutePath());
    // A fallback file that already exists is never copied over, as it may hold newer settings.
    if (target == path_ || QFileInfo::exists(target)) return target;
    // The first write that cannot go beside the program: the user's file starts from that one,
    // so that nothing kept there is lost.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // The copy takes on the source's permissions. From a read-only file it would be read-only too
    // and the coming write would fail, so the owner's rights are added.
    if (QFileInfo(path_).isFile() && QFile::copy(path_, target))
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

// The same default as methodIndex in TRunOptions.
int TSettings::ReadMethod() const { return TIniFile(ReadPath()).ReadInteger(kSection, kMethodKey, 2); }

void TSettings::WriteMethod(int index) const { TIniFile(PrepareWrite()).WriteInteger(kSection, kMethodKey, index); }

QString TSettings::ReadLanguage() const
{
    const QString language = TIniFile(ReadPath()).ReadString(kSection, kLanguageKey, QString());
    // A language the program does not offer reads as none chosen.
    return InterfaceLanguages().contains(language) ? language : QString();
}

void TSettings::WriteLanguage(const QString& language) const
{
    TIniFile(PrepareWrite()).WriteString(kSection, kLanguageKey, language);
}

TExtraOptions TSettings::ReadExtraOptions() const
{
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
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
        // Gaps in the numbering are skipped, so the list may be shorter than the highest number in
        // use.
        if (v != kAbsent && !v.isEmpty()) list.append(v);
    }
    return list;
}

void TSettings::RememberFolder(const QString& folder, const QString& kind) const
{
    QStringList list = ReadHistory(kind);
    PushRecent(list, folder, kHistoryLength);
    TIniFile ini(PrepareWrite());
    // Moving one entry renumbers the others, so the whole list is written: C remembered again in
    // A, B, C gives C, A, B under 1 to 3.
    for (int n = 1; n <= list.size(); ++n) ini.WriteString(kind, kind + QString::number(n), list[n - 1]);
}

TWindowSettings TSettings::ReadWindow(QStringList* warnings) const
{
    const TIniFile ini(ReadPath());
    TWindowSettings w;
    w.options = ReadRunOptions(ini, kSection, QString::fromLatin1(kExtraSection), warnings);
    w.source = ini.ReadString(kSection, kSourceKey, QString());
    w.destination = ini.ReadString(kSection, kDestinationKey, QString());
    const int width = ini.ReadInteger(kSection, kWindowWidthKey, 0), height = ini.ReadInteger(kSection, kWindowHeightKey, 0);
    // Taken only when both sides are positive; otherwise the size stays as TWindowSettings starts
    // it.
    if (width > 0 && height > 0) w.size = QSize(width, height);
    return w;
}

void TSettings::WriteWindow(const TWindowSettings& w) const
{
    const TIniFile ini(PrepareWrite());
    TIniValues values = RunOptionValues(w.options);
    values.append({{kSourceKey, w.source}, {kDestinationKey, w.destination}});
    // A window without a real size adds no size keys, which matches what ReadWindow accepts.
    if (!w.size.isEmpty())
        values.append({{kWindowWidthKey, QString::number(w.size.width())}, {kWindowHeightKey, QString::number(w.size.height())}});
    ini.WriteValues(kSection, values);
    velorin::WriteExtraOptions(ini, QString::fromLatin1(kExtraSection), w.options.extra);
}

bool TSettings::IsPresetName(const QString& name)
{
    const QString t = name.trimmed();
    // Control characters include line breaks, which would tear the section's header line apart.
    // The name is trimmed first, so outer ones do not count.
    return !t.isEmpty() && std::none_of(t.begin(), t.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QStringList TSettings::PresetNames() const
{
    QStringList names;
    for (const QString& section : TIniFile(ReadPath()).ReadSections()) {
        if (!section.startsWith(kPresetPrefix, Qt::CaseInsensitive)) continue;
        const QString name = section.mid(kPresetPrefix.size());
        // Sections that differ only in case are one preset, listed in the spelling that comes
        // first in the file.
        const bool known = std::any_of(names.begin(), names.end(), [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
        if (IsPresetName(name) && !known) names << name;
    }
    // Sorts by the rules of the user's locale, not by character codes.
    QCollator collator{QLocale()};
    std::sort(names.begin(), names.end(), collator);
    return names;
}

std::optional<TRunOptions> TSettings::ReadPreset(const QString& name, QStringList* warnings) const
{
    if (!IsPresetName(name)) return std::nullopt;
    const TIniFile ini(ReadPath());
    const QString section = PresetSection(name);
    const QStringList sections = ini.ReadSections();
    // Checked first because ReadRunOptions would answer a missing section with plain defaults, as
    // if the preset existed.
    if (!std::any_of(sections.begin(), sections.end(), [&](const QString& s) { return s.compare(section, Qt::CaseInsensitive) == 0; }))
        return std::nullopt;
    // A preset keeps both groups of options in one section, so it is passed twice.
    return ReadRunOptions(ini, section, section, warnings);
}

void TSettings::WritePreset(const QString& name, const TRunOptions& options) const
{
    const TIniFile ini(PrepareWrite());
    const QString section = PresetSection(name);
    // Written anew, so that the name takes the spelling given now.
    ini.EraseSection(section);
    ini.WriteValues(section, RunOptionValues(options) + ExtraOptionValues(options.extra));
}

// When writes go to the fallback, the preset is removed from the copy made there; the file beside
// the program keeps it, but reads no longer go to that one.
void TSettings::DeletePreset(const QString& name) const { TIniFile(PrepareWrite()).EraseSection(PresetSection(name)); }

}  // namespace velorin
