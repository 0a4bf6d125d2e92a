#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "batch/IniFile.h"
#include "batch/LogFile.h"
#include "batch/Settings.h"
#include "support/Unprivileged.h"

using namespace velorin;
using velorin::test::AsUnprivilegedUser;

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
