// The Debian package made by `cpack -G DEB` from the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

#include "dist/DistSupport.h"

using namespace velorin::test;

TEST(DebianPackage, HoldsTheInstalledFilesUnderUsrAndNamesTheLibrariesItNeeds)
{
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "file"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (dpkg-dev, file)";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const RunResult made = RunTool(QStringLiteral(VELORIN_CPACK),
                               {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path(),
                                QStringLiteral("--config"), QStringLiteral(VELORIN_BUILD_DIR "/CPackConfig.cmake")});
    ASSERT_EQ(made.status, 0) << made.out.toStdString() << made.err.toStdString();
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("velorin_%1_*.deb").arg(QStringLiteral(VELORIN_VERSION))}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << QDir(out.path()).entryList().join(QLatin1Char(' ')).toStdString();
    const QString deb = out.filePath(debs.first());

    // The same files as an install, under /usr, and nothing else.
    const RunResult contents = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
    ASSERT_EQ(contents.status, 0);
    QStringList files;
    for (const QString& line : contents.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('d'))) continue;
        const qsizetype at = line.indexOf(QStringLiteral("./usr/"));
        ASSERT_GE(at, 0) << line.toStdString();
        files << line.mid(at + 6);
    }
    files.sort();
    EXPECT_EQ(files.join(QLatin1Char('\n')).toStdString(), ExpectedInstalledFiles().join(QLatin1Char('\n')).toStdString());

    // dpkg-shlibdeps found the libraries the programs link; the Qt plugins loaded at run time
    // are named by hand.
    const RunResult depends = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Depends")});
    for (const char* package : {"libjpeg62-turbo", "libturbojpeg0", "liblcms2-2", "zlib1g", "libqt6core6", "libstdc++6"})
        EXPECT_TRUE(depends.out.contains(QLatin1String(package))) << package << " missing in: " << depends.out.toStdString();
    if (kWithWindow) {
        for (const char* package : {"libqt6widgets6", "qt6-qpa-plugins"})
            EXPECT_TRUE(depends.out.contains(QLatin1String(package))) << package << " missing in: " << depends.out.toStdString();
        // The Nautilus extension needs python3-nautilus, which the program itself does without.
        const RunResult recommends = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Recommends")});
        EXPECT_TRUE(recommends.out.contains(QStringLiteral("python3-nautilus"))) << recommends.out.toStdString();
        EXPECT_FALSE(depends.out.contains(QStringLiteral("nautilus"))) << depends.out.toStdString();
    }

    // lintian, as Debian checks a package: no error, none of the warnings a package without a
    // manual page or with overlong description lines gets, and the overrides still needed.
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    if (lintian.isEmpty()) {
        std::printf("lintian is not installed (scripts/setup installs it): the package is not checked with it\n");
        return;
    }
    const RunResult checked = RunTool(lintian, {QStringLiteral("--info"), QStringLiteral("--show-overrides"), deb});
    ASSERT_GE(checked.status, 0) << checked.err.toStdString();
    const QStringList tags = checked.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The codec's message table, mistaken for a copy of libjpeg, with the reason given in the override.
    for (const char* program : {"velorin-batch", "velorin"}) {
        if (!kWithWindow && QLatin1String(program) == QLatin1String("velorin")) continue;
        EXPECT_TRUE(tags.contains(QStringLiteral("O: velorin: embedded-library libjpeg [usr/bin/%1]").arg(QLatin1String(program))))
            << program << "\n" << checked.out.toStdString();
    }
    for (const QString& line : tags) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("E: "))) << line.toStdString();
        for (const char* warning : {"no-manual-page", "extended-description-line-too-long", "unused-override", "mismatched-override"})
            EXPECT_FALSE(line.contains(QLatin1String(warning))) << line.toStdString();
    }
}
