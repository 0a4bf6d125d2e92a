#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "batch/IniFile.h"
#include "batch/Settings.h"

using namespace velorin;

namespace {
QString ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}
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
    EXPECT_FALSE(path.startsWith(prefix.path())) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Velorin.ini"))) << path.toStdString();
    TSettings(path).WriteMethod(3);
    EXPECT_EQ(TSettings(path).ReadMethod(), 3);
    EXPECT_EQ(QDir(bin).entryList(QDir::Files), QStringList());
    QFile::remove(path);
}
