#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "batch/options/IniFile.h"
#include "batch/log/LogFile.h"
#include "batch/options/Settings.h"
#include "support/Unprivileged.h"

using namespace velorin;
using velorin::test::AsUnprivilegedUser;
using velorin::test::InChildProcess;

namespace {
QString ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

constexpr QFileDevice::Permissions kReadOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kReadWrite = kReadOnly | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
constexpr QFileDevice::Permissions kFolderReadOnly =
    kReadOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kFolderReadWrite = kReadWrite | kFolderReadOnly;

// A folder beside the program and the user's configuration folder, the first one closed to writing.
class ClosedProgramFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("program")));
        QFile::setPermissions(root.path(), kFolderReadWrite);
        beside = root.filePath(QStringLiteral("program/Velorin.ini"));
        user = root.filePath(QStringLiteral("config/Velorin/Velorin.ini"));
    }
    void Close() { QFile::setPermissions(root.filePath(QStringLiteral("program")), kFolderReadOnly); }
    void TearDown() override { QFile::setPermissions(root.filePath(QStringLiteral("program")), kFolderReadWrite); }
    QTemporaryDir root;
    QString beside, user;
};
}  // namespace

TEST(Settings, MissingFileGivesDefaults)
{
    QTemporaryDir dir;
    TSettings s(dir.filePath(QStringLiteral("Velorin.ini")));
    EXPECT_EQ(s.ReadMethod(), 2);
    EXPECT_TRUE(s.ReadHistory(QLatin1String(kHistorySource)).isEmpty());
    s.WriteMethod(3);
    EXPECT_EQ(s.ReadMethod(), 3);
    EXPECT_EQ(ReadAll(s.Path()), QStringLiteral("[Konfigurace]\r\nMetodaVyhlazovani=3\r\n"));
    TIniFile(s.Path()).WriteString(QStringLiteral("Konfigurace"), QStringLiteral("MetodaVyhlazovani"), QStringLiteral("abc"));
    EXPECT_EQ(s.ReadMethod(), 2);
}

TEST(Settings, HistoryRulesAndGaps)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Velorin.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Konfigurace]\r\nMetodaVyhlazovani=1\r\n\r\n[AdresarZdroj]\r\nAdresarZdroj1=/a\r\n"
                "AdresarZdroj3=/c\r\nAdresarZdroj4=none\r\nAdresarZdroj5=/e\r\n");
    }
    TSettings s(path);
    const QString kind = QLatin1String(kHistorySource);
    EXPECT_EQ(s.ReadHistory(kind), (QStringList{QStringLiteral("/a"), QStringLiteral("/c"), QStringLiteral("/e")}));
    s.RememberFolder(QStringLiteral("/new"), kind);
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString(kind, QStringLiteral("AdresarZdroj1"), QString()), QStringLiteral("/new"));
    EXPECT_EQ(ini.ReadString(kind, QStringLiteral("AdresarZdroj4"), QString()), QStringLiteral("/e"));
    EXPECT_EQ(ini.ReadString(kind, QStringLiteral("AdresarZdroj5"), QString()), QStringLiteral("/e"));
    EXPECT_EQ(s.ReadMethod(), 1);
    s.RememberFolder(QStringLiteral("/C"), kind);
    EXPECT_EQ(s.ReadHistory(kind).mid(0, 3), (QStringList{QStringLiteral("/C"), QStringLiteral("/new"), QStringLiteral("/a")}));
}

TEST(Settings, TwentyEntriesPlusOneDropsTheOldest)
{
    QTemporaryDir dir;
    TSettings s(dir.filePath(QStringLiteral("Velorin.ini")));
    const QString kind = QLatin1String(kHistoryDestination);
    for (int i = 1; i <= 21; ++i) s.RememberFolder(QStringLiteral("/d%1").arg(i), kind);
    const QStringList h = s.ReadHistory(kind);
    ASSERT_EQ(h.size(), 20);
    EXPECT_EQ(h.first(), QStringLiteral("/d21"));
    EXPECT_EQ(h.last(), QStringLiteral("/d2"));
}

TEST(Settings, RefusedWriteRaisesWithThePath)
{
    TSettings s(QStringLiteral("/proc/velorin-no-such/Velorin.ini"));
    try {
        s.WriteMethod(1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to /proc/velorin-no-such/Velorin.ini");
    }
    // Neither there nor in the user's folder: the error names where it last tried.
    TSettings both(QStringLiteral("/proc/velorin-no-such/Velorin.ini"), QStringLiteral("/proc/velorin-nor-here/Velorin.ini"));
    try {
        both.WriteMethod(1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to /proc/velorin-nor-here/Velorin.ini");
    }
}

TEST_F(ClosedProgramFolder, ReadOnlyFileBesideTheProgramIsReadAndWritesGoToTheUsersCopy)
{
    WriteAll(beside, "[Konfigurace]\r\nMetodaVyhlazovani=1\r\n[AdresarZdroj]\r\nAdresarZdroj1=/a\r\n");
    QFile::setPermissions(beside, kReadOnly);
    Close();
    const std::string failed = AsUnprivilegedUser([&]() -> std::string {
        TSettings s(beside, user);
        if (s.ReadMethod() != 1) return "the file beside the program was not read";
        s.WriteMethod(3);
        if (s.ReadMethod() != 3) return "the method written was not read back";
        s.RememberFolder(QStringLiteral("/b"), QLatin1String(kHistorySource));
        if (s.ReadHistory(QLatin1String(kHistorySource)) != QStringList{QStringLiteral("/b"), QStringLiteral("/a")})
            return "the history did not carry over to the user's copy";
        return {};
    });
    EXPECT_EQ(failed, "");
    EXPECT_TRUE(ReadAll(beside).contains(QStringLiteral("MetodaVyhlazovani=1")));
    EXPECT_TRUE(ReadAll(user).contains(QStringLiteral("MetodaVyhlazovani=3")));
}

TEST_F(ClosedProgramFolder, WritableFilesInAFolderTheUserMayNotWriteAreWrittenInPlace)
{
    const QString log = root.filePath(QStringLiteral("program/run.log"));
    WriteAll(beside, "[Konfigurace]\r\nMetodaVyhlazovani=1\r\n");
    WriteAll(log, "old");
    QFile::setPermissions(beside, kReadWrite);
    QFile::setPermissions(log, kReadWrite);
    Close();
    const std::string failed = AsUnprivilegedUser([&]() -> std::string {
        try {
            TSettings(beside, user).WriteMethod(3);
            SaveLogToFile({{Info, QStringLiteral("1:02:03"), QStringLiteral("řádek")}}, log, QStringLiteral("Výpis procesu"));
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    });
    EXPECT_EQ(failed, "");
    EXPECT_TRUE(ReadAll(beside).contains(QStringLiteral("MetodaVyhlazovani=3")));
    EXPECT_TRUE(ReadAll(log).contains(QStringLiteral("1:02:03\třádek")));
    EXPECT_FALSE(QFileInfo::exists(user));
}

TEST_F(ClosedProgramFolder, NoFileBesideTheProgramIsCreatedInTheUsersFolder)
{
    Close();
    const std::string failed = AsUnprivilegedUser([&]() -> std::string {
        TSettings s(beside, user);
        if (s.ReadMethod() != 2) return "a missing file did not give the default";
        s.WriteMethod(0);
        return s.ReadMethod() == 0 ? "" : "the method written was not read back";
    });
    EXPECT_EQ(failed, "");
    EXPECT_FALSE(QFileInfo::exists(beside));
    EXPECT_EQ(ReadAll(user), QStringLiteral("[Konfigurace]\r\nMetodaVyhlazovani=0\r\n"));
}

TEST(Settings, InstalledProgramKeepsItsFolderUntouchedEvenWhenWritable)
{
    QStandardPaths::setTestModeEnabled(true);  // the user's configuration folder of the tests
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    // A build folder (or an unpacked copy) keeps the file beside the program.
    EXPECT_EQ(TSettings::PathFor(bin), bin + QStringLiteral("/Velorin.ini"));
    // Installed: bin/ beside share/velorin/.
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/velorin")));
    const QString path = TSettings::PathFor(bin);
    EXPECT_EQ(path, TSettings::UserPath());
    TSettings(path).WriteMethod(3);  // the user's folder is made when missing
    EXPECT_EQ(TSettings(path).ReadMethod(), 3);
    EXPECT_EQ(QDir(bin).entryList(QDir::Files), QStringList());
    QFile::remove(path);
}

namespace {

// Runs a check in a child process whose files may grow to `bytes` only, as on a full disk (the
// write fails with EFBIG rather than ENOSPC, through the same checks); what went wrong comes back
// through a pipe, empty when nothing did.
std::string WithFilesUpTo(rlim_t bytes, const std::function<std::string()>& check)
{
    return InChildProcess([&] {
        const rlimit limit{bytes, bytes};
        signal(SIGXFSZ, SIG_IGN);
        return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? check() : "no file size limit";
    });
}

QList<TLogLine> ManyLines()
{
    QList<TLogLine> lines;
    for (int i = 0; i < 100; ++i) lines.append({Info, QStringLiteral("1:02:03"), QStringLiteral("řádek výpisu číslo %1").arg(i)});
    return lines;
}

}  // namespace

// A write that fails half way (a full disk) never replaces the file that was there, and says so.
TEST(Settings, AFailedWriteLeavesTheOldFileAndRaises)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("run.log")), ini = dir.filePath(QStringLiteral("Velorin.ini"));
    WriteAll(log, "the old log");
    QByteArray history = "[AdresarZdroj]\r\n";
    for (int n = 1; n <= 20; ++n) history += "AdresarZdroj" + QByteArray::number(n) + "=/" + QByteArray(100, 'a') + "\r\n";
    WriteAll(ini, history);
    const std::string failed = WithFilesUpTo(1024, [&]() -> std::string {
        try {
            SaveLogToFile(ManyLines(), log, QStringLiteral("Výpis procesu"));
            return "the log was saved although it could not be written whole";
        } catch (const std::runtime_error& e) {
            if (!std::string(e.what()).find(log.toStdString())) return std::string("the error names no file: ") + e.what();
        }
        try {
            TSettings(ini).WriteMethod(1);
            return "the settings were written although they could not be written whole";
        } catch (const std::runtime_error& e) {
            if (std::string(e.what()) != "Unable to write to " + ini.toStdString()) return e.what();
        }
        return {};
    });
    EXPECT_EQ(failed, "");
    EXPECT_EQ(ReadAll(log), QStringLiteral("the old log"));
    EXPECT_EQ(ReadAll(ini).toUtf8(), history);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "a temporary file was left";
}

TEST_F(ClosedProgramFolder, AFailedWriteInPlacePutsTheOldBytesBack)
{
    const QString log = root.filePath(QStringLiteral("program/run.log"));
    WriteAll(log, "the old log");
    QFile::setPermissions(log, kReadWrite);
    Close();
    const std::string failed = WithFilesUpTo(1024, [&] {
        return AsUnprivilegedUser([&]() -> std::string {
            try {
                SaveLogToFile(ManyLines(), log, QStringLiteral("Výpis procesu"));
                return "the log was saved although it could not be written whole";
            } catch (const std::runtime_error&) {
                return {};
            }
        });
    });
    EXPECT_EQ(failed, "");
    EXPECT_EQ(ReadAll(log), QStringLiteral("the old log"));
}

// A settings file that is a pipe, a device or far too large is no settings file: it reads as none,
// at once, and is never written over; with a fallback the changes go there.
TEST(Settings, APipeOrDeviceReadsAsNoFileAndIsNeverWritten)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.ini")), zero = dir.filePath(QStringLiteral("zero.ini")),
                  large = dir.filePath(QStringLiteral("large.ini"));
    ASSERT_EQ(mkfifo(pipe.toUtf8().constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    WriteAll(large, "[Konfigurace]\r\nMetodaVyhlazovani=1\r\n" + QByteArray(2 << 20, ';'));
    for (const QString& path : {pipe, zero, large}) {
        SCOPED_TRACE(path.toStdString());
        const TSettings s(path);
        EXPECT_EQ(s.ReadMethod(), 2);
        EXPECT_TRUE(s.ReadHistory(QLatin1String(kHistorySource)).isEmpty());
        EXPECT_THROW(s.WriteMethod(3), std::runtime_error);
    }
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    EXPECT_EQ(QFileInfo(zero).symLinkTarget(), QStringLiteral("/dev/zero"));
    EXPECT_EQ(QFileInfo(large).size(), 36 + (2 << 20));
    const QString user = dir.filePath(QStringLiteral("user/Velorin.ini"));
    TSettings(pipe, user).WriteMethod(3);
    EXPECT_EQ(TSettings(pipe, user).ReadMethod(), 3);
}

// Several keys in one rewrite, the sections listed, and a section taken out with its keys: the
// rest of the file, its comments and the empty lines between sections, stays as it was.
TEST(IniFile, ValuesSectionsAndErasing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Velorin.ini"));
    WriteAll(path, "; komentář\r\n[Konfigurace]\r\nMetodaVyhlazovani=1\r\n\r\n[Predvolba web]\r\nSirka=800\r\n\r\n"
                   "[AdresarCil]\r\nAdresarCil1=/c\r\n");
    const TIniFile ini(path);
    ini.WriteValues(QStringLiteral("Konfigurace"), {{QStringLiteral("Sirka"), QStringLiteral("1024")},
                                                    {QStringLiteral("metodavyhlazovani"), QStringLiteral("3")}});
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Konfigurace"), QStringLiteral("Predvolba web"), QStringLiteral("AdresarCil")}));
    ini.EraseSection(QStringLiteral("PREDVOLBA WEB"));
    EXPECT_EQ(ReadAll(path), QStringLiteral("; komentář\r\n[Konfigurace]\r\nMetodaVyhlazovani=3\r\nSirka=1024\r\n\r\n"
                                            "[AdresarCil]\r\nAdresarCil1=/c\r\n"));
    ini.EraseSection(QStringLiteral("AdresarCil"));
    EXPECT_EQ(ReadAll(path), QStringLiteral("; komentář\r\n[Konfigurace]\r\nMetodaVyhlazovani=3\r\nSirka=1024\r\n"));
    const QDateTime before = QFileInfo(path).lastModified();
    ini.EraseSection(QStringLiteral("none"));  // nothing to take out: the file is not rewritten
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
}

// Everything the window is left with comes back at the next start; what a hand could have put
// there wrongly keeps the control's default, and a prefix keeps its outer spaces.
TEST(Settings, WindowKeepsEveryControlFoldersAndSize)
{
    QTemporaryDir dir;
    const TSettings s(dir.filePath(QStringLiteral("Velorin.ini")));
    const TWindowSettings fresh = s.ReadWindow();
    EXPECT_EQ(fresh.options.targetWidth, 640);
    EXPECT_EQ(fresh.options.methodText, QStringLiteral("Bikubicky"));
    EXPECT_TRUE(fresh.source.isEmpty() && fresh.destination.isEmpty() && fresh.size.isEmpty());

    TWindowSettings w;
    w.options.targetWidth = 1280;
    w.options.targetHeight = 1024;
    w.options.quality = 90;
    w.options.methodIndex = 3;
    w.options.crop = w.options.dpi72 = w.options.stripExif = w.options.stripIptc = w.options.usePrefix = true;
    w.options.extra.keepDates = true;
    w.source = QStringLiteral("/fotky/léto 2026");
    w.destination = QStringLiteral("/fotky/malé");
    w.size = QSize(900, 700);
    for (const QString& prefix : {QStringLiteral(" male "), QString(), QStringLiteral("\"x\""), QStringLiteral("web_")}) {
        w.options.prefix = prefix;
        s.WriteWindow(w);
        const TWindowSettings back = s.ReadWindow();
        EXPECT_EQ(back.options.prefix, prefix) << prefix.toStdString();
        EXPECT_EQ(back.options.targetWidth, 1280);
        EXPECT_EQ(back.options.targetHeight, 1024);
        EXPECT_EQ(back.options.quality, 90);
        EXPECT_EQ(back.options.methodText, QStringLiteral("Lanczos3"));
        EXPECT_TRUE(back.options.crop && back.options.dpi72 && back.options.stripExif && back.options.stripIptc &&
                    back.options.usePrefix);
        EXPECT_EQ(back.options.extra, w.options.extra);
        EXPECT_EQ(back.source, w.source);
        EXPECT_EQ(back.destination, w.destination);
        EXPECT_EQ(back.size, w.size);
    }
    // The method stays where it always was, beside the new keys.
    EXPECT_EQ(s.ReadMethod(), 3);
    EXPECT_TRUE(ReadAll(s.Path()).startsWith(QStringLiteral("[Konfigurace]\r\nMetodaVyhlazovani=3\r\nSirka=1280\r\n")));

    const TIniFile ini(s.Path());
    const QString section = QStringLiteral("Konfigurace");
    ini.WriteValues(section, {{QStringLiteral("Sirka"), QStringLiteral("5000")}, {QStringLiteral("Kvalita"), QStringLiteral("abc")},
                              {QStringLiteral("Oriznout"), QStringLiteral("ano")}, {QStringLiteral("MetodaVyhlazovani"), QStringLiteral("7")},
                              {QStringLiteral("SirkaOkna"), QStringLiteral("-3")}});
    const TWindowSettings odd = s.ReadWindow();
    EXPECT_EQ(odd.options.targetWidth, 4000);  // brought into the control's range, as the control would
    EXPECT_EQ(odd.options.quality, 75);
    EXPECT_FALSE(odd.options.crop);
    EXPECT_EQ(odd.options.methodIndex, -1);  // as the window reads it: no method selected
    EXPECT_TRUE(odd.options.methodText.isEmpty());
    EXPECT_TRUE(odd.size.isEmpty());
}

TEST(Settings, PresetsAreNamedSetupsOfTheirOwn)
{
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    QTemporaryDir dir;
    const TSettings s(dir.filePath(QStringLiteral("Velorin.ini")));
    EXPECT_TRUE(s.PresetNames().isEmpty());
    EXPECT_FALSE(s.ReadPreset(QStringLiteral("web")).has_value());

    TRunOptions web;
    web.targetWidth = 1024;
    web.targetHeight = 768;
    web.usePrefix = true;
    web.prefix = QStringLiteral("web_");
    web.extra.stripGps = true;
    web.extra.maxSizeKB = 300;
    TRunOptions print;
    print.quality = 95;
    print.methodIndex = 0;
    s.WritePreset(QStringLiteral("web"), web);
    s.WritePreset(QStringLiteral("Čtvrtletník"), print);
    s.WritePreset(QStringLiteral("archiv [2026]"), TRunOptions());
    // The user's alphabetical order: "č" after "a" and before "w".
    EXPECT_EQ(s.PresetNames(), (QStringList{QStringLiteral("archiv [2026]"), QStringLiteral("Čtvrtletník"), QStringLiteral("web")}));
    const std::optional<TRunOptions> back = s.ReadPreset(QStringLiteral("WEB"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->targetWidth, 1024);
    EXPECT_EQ(back->targetHeight, 768);
    EXPECT_TRUE(back->usePrefix);
    EXPECT_EQ(back->prefix, QStringLiteral("web_"));
    EXPECT_EQ(back->extra, web.extra);  // the further options in the preset's own section
    EXPECT_EQ(s.ReadPreset(QStringLiteral("Čtvrtletník"))->methodText, QStringLiteral("Rychle"));
    EXPECT_EQ(s.ReadPreset(QStringLiteral("archiv [2026]"))->targetWidth, 640);
    // The window's own keys are not a preset's, nor the other way round.
    EXPECT_EQ(s.ReadWindow().options.targetWidth, 640);
    EXPECT_EQ(s.ReadExtraOptions(), TExtraOptions());

    // Saved again in another spelling: one preset, named as now.
    s.WritePreset(QStringLiteral("Web"), print);
    EXPECT_EQ(s.PresetNames(), (QStringList{QStringLiteral("archiv [2026]"), QStringLiteral("Čtvrtletník"), QStringLiteral("Web")}));
    EXPECT_EQ(s.ReadPreset(QStringLiteral("web"))->quality, 95);
    EXPECT_FALSE(s.ReadPreset(QStringLiteral("web"))->usePrefix);
    s.DeletePreset(QStringLiteral("čtvrtletník"));
    EXPECT_EQ(s.PresetNames(), (QStringList{QStringLiteral("archiv [2026]"), QStringLiteral("Web")}));

    struct Name { const char* name; bool fine; } names[] = {
        {"web", true}, {"  s mezerami  ", true}, {"a=b;c", true}, {"", false}, {"   ", false}, {"dva\nřádky", false}, {"tab\tulátor", false}};
    for (const Name& n : names) EXPECT_EQ(TSettings::IsPresetName(QString::fromUtf8(n.name)), n.fine) << n.name;
    QLocale::setDefault(locale);
}
