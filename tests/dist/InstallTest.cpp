// The installed program: `cmake --install` into a temporary prefix, and the files there checked
// by the tools a distribution checks them with.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "dist/DistSupport.h"

using namespace velorin::test;

namespace {

// Runs one real install of the build tree into a temporary prefix, then lets the tests inspect the
// result with outside tools and by reading the files as text. The install happens once, before the
// first test, and its folder is shared, so a test must leave the prefix as it found it or the
// exact file list may stop matching. Tests that concern the window's files skip in a build without
// it, and a missing desktop-file-validate, appstreamcli, man or python3 skips the test instead of
// failing it. Names built from kAppId tie the desktop entry, icons, metadata and file manager
// entries together.
class Installed : public ::testing::Test {
protected:
    // Runs once for the suite, not once per test, because an install is slow to repeat and the
    // tests only read it.
    static void SetUpTestSuite()
    {
        // Assigned before the assertions, so the teardown has the folder to delete even when the
        // install fails.
        prefix_ = new QTemporaryDir();
        ASSERT_TRUE(prefix_->isValid());
        // --prefix overrides the prefix the build was configured with, so the build folder needs
        // no reconfiguring to install elsewhere.
        const RunResult r = RunTool(QStringLiteral(VELORIN_CMAKE),
                                {QStringLiteral("--install"), QStringLiteral(VELORIN_BUILD_DIR), QStringLiteral("--prefix"), prefix_->path()});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    static void TearDownTestSuite()
    {
        // QTemporaryDir removes its folder with everything in it when destroyed, so this also
        // deletes the installed files.
        delete prefix_;
        // Back to null, so that no pointer to the deleted object stays in the static member.
        prefix_ = nullptr;
    }
    // Dereferences prefix_, so it works only between suite setup and teardown. Path("bin/velorin")
    // gives the prefix, a slash and bin/velorin; the argument carries no leading slash.
    static QString Path(const QString& relative) { return prefix_->path() + QLatin1Char('/') + relative; }

    // Static because the suite-wide setup and teardown are static functions and gtest makes a new
    // fixture object for each test.
    static QTemporaryDir* prefix_;
};

QTemporaryDir* Installed::prefix_ = nullptr;

}  // namespace

// Compares in both directions: a file missing from the install and a file nobody listed both fail.
TEST_F(Installed, PrefixHoldsExactlyTheListedFiles)
{
    QStringList found;
    // Hidden and System widen the search to dot files and to entries such as dangling links, which
    // a plain Files filter would pass over.
    QDirIterator it(prefix_->path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(prefix_->path()).relativeFilePath(it.next());
    // The iterator gives no fixed order. Both lists are compared as text, so
    // ExpectedInstalledFiles must come in this same QString order.
    found.sort();
    // Joined with newlines into one string each, so that gtest reports a difference line by line.
    EXPECT_EQ(found.join(QLatin1Char('\n')).toStdString(), ExpectedInstalledFiles().join(QLatin1Char('\n')).toStdString());

    // The installed command runs from its new place.
    const RunResult r = RunTool(Path(QStringLiteral("bin/velorin-batch")), {QStringLiteral("--help")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
}

TEST_F(Installed, DesktopEntryValidatesAndNamesWhatIsInstalled)
{
    if (!kWithWindow) GTEST_SKIP() << "the window is not built";
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    const QString entry = Path(QStringLiteral("share/applications/") + kAppId + QStringLiteral(".desktop"));
    const RunResult r = RunTool(tool, {entry});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ((r.out + r.err).toStdString(), "") << "warnings count as failures";

    // What the validator cannot know: the command and the icon it names are the installed ones.
    const QStringList lines = ReadLines(entry);
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=velorin %f")));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("bin/velorin"))));
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=") + kAppId));
    for (const QString& size : {QStringLiteral("16x16"), QStringLiteral("48x48"), QStringLiteral("256x256")})
        EXPECT_TRUE(QFile::exists(Path(QStringLiteral("share/icons/hicolor/%1/apps/%2.png").arg(size, kAppId)))) << size.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("MimeType=image/jpeg;image/heic;image/heif;image/avif;image/webp;")));
    for (const char* key : {"Name[cs]=", "Comment=", "Comment[cs]="}) {
        const bool present = std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(QLatin1String(key)); });
        EXPECT_TRUE(present) << key;
    }
}

TEST_F(Installed, AppStreamMetadataValidatesAndLaunchesTheDesktopEntry)
{
    if (!kWithWindow) GTEST_SKIP() << "the window is not built";
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (tool.isEmpty()) GTEST_SKIP() << "appstreamcli is not installed (appstream)";
    const QString metainfo = Path(QStringLiteral("share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml"));
    // --strict: a warning or an information fails as well, only pedantic hints pass.
    const RunResult r = RunTool(tool, {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--strict"), metainfo});
    EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();

    const QString text = ReadLines(metainfo).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("<id>") + kAppId + QStringLiteral("</id>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<launchable type=\"desktop-id\">") + kAppId + QStringLiteral(".desktop</launchable>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<release version=\"") + QStringLiteral(VELORIN_VERSION) + QLatin1Char('"')));
    EXPECT_TRUE(text.contains(QStringLiteral("<screenshot type=\"default\">")));

    // The screenshot shows the English window, the Czech one for Czech; each image is one of docs/
    // and has the size the metadata give.
    const QRegularExpression image(QStringLiteral("<image type=\"source\" width=\"(\\d+)\" height=\"(\\d+)\"( xml:lang=\"(\\w+)\")?>[^<]*/([^/<]+)</image>"));
    QMap<QString, QString> byLanguage;
    for (const QRegularExpressionMatch& m : image.globalMatch(text)) {
        const QString file = m.captured(5);
        byLanguage.insert(m.captured(4), file);
        QFile png(QStringLiteral(VELORIN_SOURCE_DIR "/docs/") + file);
        ASSERT_TRUE(png.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray head = png.read(24);  // the signature, then IHDR: width and height, big-endian
        ASSERT_EQ(head.size(), 24) << file.toStdString();
        const auto number = [&](int at) {
            return (uint32_t(uint8_t(head[at])) << 24) | (uint32_t(uint8_t(head[at + 1])) << 16) |
                   (uint32_t(uint8_t(head[at + 2])) << 8) | uint32_t(uint8_t(head[at + 3]));
        };
        EXPECT_EQ(number(16), m.captured(1).toUInt()) << file.toStdString();
        EXPECT_EQ(number(20), m.captured(2).toUInt()) << file.toStdString();
    }
    EXPECT_EQ(byLanguage.value(QString()), QStringLiteral("velorin-window-en.png"));
    EXPECT_EQ(byLanguage.value(QStringLiteral("cs")), QStringLiteral("velorin-window.png"));
}

// The pages in English under man1/ and in Czech under cs/man1/, each telling what --help tells in
// its language.
TEST_F(Installed, ManPageRendersWithoutWarningsAndTellsWhatHelpTells)
{
    const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
    if (man.isEmpty()) GTEST_SKIP() << "man is not installed (man-db)";
    for (const auto& [folder, language] : {std::pair{"man1", "en"}, std::pair{"cs/man1", "cs"}}) {
        SCOPED_TRACE(folder);
        const auto render = [&](const QString& file) {
            return RunTool(man, {QStringLiteral("--warnings"), QStringLiteral("-l"),
                                 Path(QStringLiteral("share/man/%1/").arg(QLatin1String(folder)) + file)},
                           {{QStringLiteral("MANWIDTH"), QStringLiteral("80")}, {QStringLiteral("MANPAGER"), QStringLiteral("cat")}});
        };
        const RunResult page = render(QStringLiteral("velorin-batch.1.gz"));
        EXPECT_EQ(page.status, 0);
        EXPECT_EQ(page.err.toStdString(), "");
        EXPECT_TRUE(page.out.contains(QStringLiteral("VELORIN-BATCH(1)"))) << page.out.toStdString();
        EXPECT_TRUE(page.out.contains(QLatin1String(language) == QLatin1String("en") ? QStringLiteral("OPTIONS")
                                                                                      : QStringLiteral("VOLBY")));
        // The window's own page, pointing to this one for what it shares.
        if (kWithWindow) {
            const RunResult window = render(QStringLiteral("velorin.1.gz"));
            EXPECT_EQ(window.status, 0);
            EXPECT_EQ(window.err.toStdString(), "");
            EXPECT_TRUE(window.out.contains(QStringLiteral("VELORIN(1)"))) << window.out.toStdString();
            EXPECT_TRUE(window.out.contains(QStringLiteral("Velorin " VELORIN_VERSION))) << window.out.toStdString();
            for (const char* phrase : {"velorin-batch --preset", "~/.config/Velorin/Velorin.ini", "velorin-batch(1)"})
                EXPECT_TRUE(ComparableText(window.out).contains(ComparableText(QString::fromUtf8(phrase)))) << phrase;
        }

        // Every phrase of --help is in the rendered page: the option, its argument and its text.
        const RunResult help =
            RunTool(Path(QStringLiteral("bin/velorin-batch")), {QStringLiteral("--lang"), QLatin1String(language), QStringLiteral("--help")});
        ASSERT_EQ(help.status, 0);
        ASSERT_FALSE(help.out.trimmed().isEmpty());
        const QString rendered = ComparableText(page.out);
        for (QString line : help.out.split(QLatin1Char('\n'))) {
            // The usage line opens the page's SYNOPSIS in English, its POUŽITÍ in Czech.
            if (line.startsWith(QLatin1String("Usage: "))) line = line.mid(7);
            for (const QString& phrase : line.split(QRegularExpression(QStringLiteral(" {2,}")), Qt::SkipEmptyParts)) {
                EXPECT_TRUE(rendered.contains(ComparableText(phrase))) << "not in the manual page: " << phrase.toStdString();
            }
        }
    }
}

// The documents a Debian package carries: the changelog's newest entry is this version's, and the
// copyright file is machine-readable and gives the CMYK profile data's licence.
TEST_F(Installed, ChangelogNamesThisVersionAndCopyrightCoversTheProfileData)
{
    // -dc writes the unpacked text to standard output and leaves the compressed file in the shared
    // prefix.
    const RunResult changelog = RunTool(QStringLiteral("gzip"), {QStringLiteral("-dc"), Path(QStringLiteral("share/doc/velorin/changelog.gz"))});
    ASSERT_EQ(changelog.status, 0) << changelog.err.toStdString();
    // A Debian changelog has its newest entry first, so the start of the text is enough. The
    // closing bracket is matched too: for 1.2, an entry for 1.2-1 would fail.
    EXPECT_TRUE(changelog.out.startsWith(QStringLiteral("velorin (" VELORIN_VERSION ") "))) << changelog.out.toStdString();

    const QStringList copyright = ReadLines(Path(QStringLiteral("share/doc/velorin/copyright")));
    // Stops here on an empty list, because first() needs an element.
    ASSERT_FALSE(copyright.isEmpty());
    EXPECT_EQ(copyright.first(), QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
    const QString text = copyright.join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(QLatin1Char('@') + QStringLiteral("VELORIN"))) << "an unfilled placeholder";
    EXPECT_TRUE(text.contains(QStringLiteral("Files: imageio/jpeg/cmykprofile/*")));
    // The match runs over the line break into the indented text, so it finds the paragraph that
    // carries the licence text and not a mere mention of its name.
    EXPECT_TRUE(text.contains(QStringLiteral("License: Zlib\n The zlib/libpng License")));
    // The project's own terms are those of the LICENSE file at the root of its sources.
    EXPECT_TRUE(text.contains(QStringLiteral("Files: *\nCopyright: 2026 The Velorin authors\nLicense: GPL-3+\n")));
    const QStringList license = ReadLines(QStringLiteral(VELORIN_SOURCE_DIR "/LICENSE"));
    // Guards the two index accesses below.
    ASSERT_GT(license.size(), 2);
    // Trimmed because the licence text centres its headings with leading spaces.
    EXPECT_EQ(license[0].trimmed(), QStringLiteral("GNU GENERAL PUBLIC LICENSE"));
    EXPECT_EQ(license[1].trimmed(), QStringLiteral("Version 3, 29 June 2007"));
    if (kWithWindow) {
        const QString metainfo = ReadLines(Path(QStringLiteral("share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml"))).join(QLatin1Char('\n'));
        EXPECT_TRUE(metainfo.contains(QStringLiteral("<project_license>GPL-3.0-or-later</project_license>")));
    }
}

// Dolphin's service menu is a desktop file of KDE's type Service, whose MimeType and Actions keys the
// freedesktop validator allows for applications only: those two complaints are expected, and any
// other error or warning fails.
TEST_F(Installed, DolphinServiceMenuValidatesAndOpensTheSelection)
{
    if (!kWithWindow) GTEST_SKIP() << "the window is not built";
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    const QString menu = Path(QStringLiteral("share/kio/servicemenus/") + kAppId + QStringLiteral(".servicemenu.desktop"));
    const RunResult r = RunTool(tool, {menu});
    QStringList unexpected;
    const QRegularExpression serviceKey(QStringLiteral("error: key \"(MimeType|Actions)\" is present in group \"Desktop Entry\", "
                                                       "but the type is \"Service\" while this key is only valid for type \"Application\"$"));
    for (const QString& line : (r.out + r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!serviceKey.match(line).hasMatch()) unexpected << line;
    EXPECT_EQ(unexpected.join(QLatin1Char('\n')).toStdString(), "");

    const QStringList lines = ReadLines(menu);
    for (const QString& expected :
         {QStringLiteral("Type=Service"), QStringLiteral("MimeType=image/jpeg;image/heic;image/heif;image/avif;image/webp;inode/directory;"), QStringLiteral("X-KDE-Protocols=file"),
          QStringLiteral("Exec=velorin --selection -- %F"), QStringLiteral("Icon=") + kAppId,
          QStringLiteral("Name=Resize with Velorin"), QStringLiteral("Name[cs]=Zmenšit ve Velorinu")})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString();
}

// Nemo reads its action's keys itself: the group, the keys it requires and knows, the paths quoted
// so that a name with spaces stays one argument, and the program as a dependency.
TEST_F(Installed, NemoActionHasTheKeysNemoReads)
{
    if (!kWithWindow) GTEST_SKIP() << "the window is not built";
    const QStringList lines = ReadLines(Path(QStringLiteral("share/nemo/actions/") + kAppId + QStringLiteral(".nemo_action")));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("[Nemo Action]"));
    const QSet<QString> known{QStringLiteral("Active"),      QStringLiteral("Name"),         QStringLiteral("Comment"),
                              QStringLiteral("Exec"),        QStringLiteral("Icon-Name"),    QStringLiteral("Selection"),
                              QStringLiteral("Extensions"),  QStringLiteral("Mimetypes"),    QStringLiteral("Separator"),
                              QStringLiteral("Quote"),       QStringLiteral("Dependencies"), QStringLiteral("Conditions"),
                              QStringLiteral("EscapeSpaces"), QStringLiteral("Run-in-terminal")};
    QMap<QString, QString> keys;
    for (const QString& line : lines.mid(1)) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        ASSERT_GT(equals, 0) << line.toStdString();
        const QString key = line.left(equals);
        EXPECT_TRUE(known.contains(key.section(QLatin1Char('['), 0, 0))) << "unknown key " << key.toStdString();
        EXPECT_FALSE(keys.contains(key)) << "twice: " << key.toStdString();
        keys.insert(key, line.mid(equals + 1));
    }
    EXPECT_EQ(keys.value(QStringLiteral("Name")), QStringLiteral("Resize with Velorin"));
    EXPECT_EQ(keys.value(QStringLiteral("Name[cs]")), QStringLiteral("Zmenšit ve Velorinu"));
    EXPECT_FALSE(keys.value(QStringLiteral("Comment")).isEmpty());
    EXPECT_FALSE(keys.value(QStringLiteral("Comment[cs]")).isEmpty());
    EXPECT_EQ(keys.value(QStringLiteral("Exec")), QStringLiteral("velorin --selection -- %F"));
    EXPECT_EQ(keys.value(QStringLiteral("Selection")), QStringLiteral("notnone"));
    EXPECT_EQ(keys.value(QStringLiteral("Mimetypes")), QStringLiteral("image/jpeg;image/heic;image/heif;image/avif;image/webp;inode/directory;"));
    EXPECT_EQ(keys.value(QStringLiteral("Quote")), QStringLiteral("double"));
    EXPECT_EQ(keys.value(QStringLiteral("Dependencies")), QStringLiteral("velorin;"));
    EXPECT_EQ(keys.value(QStringLiteral("Icon-Name")), kAppId);
}

// The Nautilus extension compiles, and with stand-ins for Nautilus's bindings it offers its item for
// a folder or photos only and starts the program with the selected paths as an argument list.
TEST_F(Installed, NautilusExtensionCompilesAndHandsTheSelectionOver)
{
    if (!kWithWindow) GTEST_SKIP() << "the window is not built";
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) GTEST_SKIP() << "python3 is not installed";
    const QString extension = Path(QStringLiteral("share/nautilus-python/extensions/cz_velorin_Velorin.py"));
    QTemporaryDir cache;  // the compiled file goes here, not beside the installed one
    // Passed to both python runs: a __pycache__ folder in the prefix would show up as an unlisted
    // file if the file list test ran later.
    const QList<QPair<QString, QString>> env{{QStringLiteral("PYTHONPYCACHEPREFIX"), cache.path()}};
    // py_compile parses the extension without importing it, so Nautilus's bindings are not needed
    // for this step.
    const RunResult compiled = RunTool(python, {QStringLiteral("-m"), QStringLiteral("py_compile"), extension}, env);
    EXPECT_EQ(compiled.status, 0) << compiled.err.toStdString();
    const RunResult checked =
        RunTool(python, {QStringLiteral(VELORIN_SOURCE_DIR "/tests/dist/NautilusExtensionCheck.py"), extension}, env);
    // An expectation, like the one on the compile step, so one run reports the results of both.
    EXPECT_EQ(checked.status, 0) << checked.out.toStdString() << checked.err.toStdString();
}
