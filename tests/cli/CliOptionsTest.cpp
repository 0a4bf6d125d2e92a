// The command line's options and its host, without starting the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include "batch/run/BatchRun.h"
#include "batch/options/Settings.h"
#include "cli/CliHost.h"
#include "cli/CliOptions.h"
#include "support/TestJpeg.h"

using namespace velorin;

namespace {

// Arguments are cut at spaces with no quoting, and empty parts are dropped, so a case in these
// tables cannot hold an empty argument or a value with a space in it.
QStringList Split(const char* args) { return QString::fromUtf8(args).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// What a stream written by the host holds.
std::string Contents(std::FILE* f)
{
    // The host wrote through this same stream, and C allows reading after writing only once the
    // stream is flushed or repositioned. Without the rewind the read would start at the end and
    // find nothing.
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof(buf), f)) > 0;) text.append(buf, n);
    return text;
}

}  // namespace

// A value may follow its option after a space or after "=", options may stand before, between or
// after the folders, and "--" turns whatever follows into folders even if it starts with a dash.
TEST(CliOptions, ValuesInEitherFormAndTheEndOfOptions)
{
    // 640 is the default width, so it shows that no width was taken. In "--test -- --width=800"
    // the last argument comes after "--" and becomes the source folder, and the width stays 640.
    struct Case { const char* args; int width; QString source, destination; bool test; } cases[] = {
        {"--width 800 a b", 800, QStringLiteral("a"), QStringLiteral("b"), false},
        {"--width=800 a b", 800, QStringLiteral("a"), QStringLiteral("b"), false},
        {"a --width=900 b --width 800", 800, QStringLiteral("a"), QStringLiteral("b"), false},  // the last one counts
        {"--test -- --width=800", 640, QStringLiteral("--width=800"), QString(), true},
        {"-- -a -b", 640, QStringLiteral("-a"), QStringLiteral("-b"), false},
    };
    for (const Case& c : cases) {
        // New options for each case: a width or folder left by the case before could otherwise
        // hide one that the parser failed to set.
        TCliOptions o;
        QString error;
        ASSERT_TRUE(ParseCliOptions(Split(c.args), o, error)) << c.args << ": " << error.toStdString();
        EXPECT_EQ(o.run.targetWidth, c.width) << c.args;
        EXPECT_EQ(o.source, c.source) << c.args;
        EXPECT_EQ(o.destination, c.destination) << c.args;
        EXPECT_EQ(o.test, c.test) << c.args;
    }
    TCliOptions o;
    QString error;
    // --version lets the line pass without folders, which would otherwise be a mistake. The method
    // is found whatever its case and stored under its display name, so LANCZOS3 becomes Lanczos3.
    ASSERT_TRUE(ParseCliOptions(Split("--method=LANCZOS3 --prefix=m_ --jobs=3 --crop --version"), o, error));
    EXPECT_TRUE(o.version);
    EXPECT_EQ(o.run.methodText, QStringLiteral("Lanczos3"));
    EXPECT_EQ(o.run.prefix, QStringLiteral("m_"));
    // One option sets two fields here: --prefix gives the text and also switches the use of a
    // prefix on.
    EXPECT_TRUE(o.run.usePrefix && o.run.crop);
    EXPECT_EQ(o.jobs, 3);
    EXPECT_FALSE(o.run.fastDecode);
    // 0 stands for "not given". It cannot be mistaken for a user's value, as the option takes
    // nothing below 64.
    EXPECT_EQ(o.memoryMiB, 0);
    ASSERT_TRUE(ParseCliOptions(Split("--fast-decode --memory 512 a b"), o, error));
    EXPECT_TRUE(o.run.fastDecode);
    EXPECT_EQ(o.memoryMiB, 512);
    // The option counts in MiB and the host in bytes: 512 << 20 is 536870912. The 64-bit type
    // matters, since the largest value taken, 1048576 MiB, comes to 2^40 bytes.
    EXPECT_EQ(TCliHost(o, stdout, stderr, false).MemoryBudgetBytes(), int64_t(512) << 20);
    ASSERT_TRUE(ParseCliOptions(Split("-h"), o, error));
    EXPECT_TRUE(o.help);
    // The further options come from their own table: switches and values alike.
    ASSERT_TRUE(ParseCliOptions(Split("--auto-orient --max-size=300 --chroma 444 a b"), o, error)) << error.toStdString();
    EXPECT_TRUE(o.run.extra.autoOrient);
    EXPECT_EQ(o.run.extra.maxSizeKB, 300);
    EXPECT_EQ(o.run.extra.chroma, cc444);
    // On the command line a value outside the list is a mistake that stops the parse. The same 422
    // in a preset only gives a warning and leaves the default.
    EXPECT_FALSE(ParseCliOptions(Split("--chroma 422 a b"), o, error));
    EXPECT_EQ(error, QStringLiteral("hodnota 422 u volby --chroma musí být 444|420"));

    // A list stands for the source folder; a test run needs no target.
    for (const char* args : {"--files-from - out", "--test --files-from list.txt"}) {
        // With --files-from the first folder argument is the target, not the source, so "out"
        // lands in destination. The lone "-" is taken as the option's value and not as an unknown
        // option.
        TCliOptions l;
        ASSERT_TRUE(ParseCliOptions(Split(args), l, error)) << args << ": " << error.toStdString();
        EXPECT_TRUE(l.source.isEmpty());
        EXPECT_EQ(l.destination, l.test ? QString() : QStringLiteral("out"));
    }
}

// Parsing must fail and give exactly the text expected, so a change of wording, range or default
// language shows here. The texts carry no program name and no hint about help; those are put
// around them when the program prints the mistake.
TEST(CliOptions, EachMistakeIsNamedInOneLine)
{
    // The cases cover unknown options, a missing or unwanted value, numbers just past a limit (101
    // over 100, 63 under 64) and a wrong number of folders. The count allowed depends on the mode:
    // two as a rule, one with --test or --files-from. The value %3 looks like a QString
    // placeholder, so a message filled in by chained arg() calls could replace it.
    struct Case { const char* args; const char* error; } cases[] = {
        {"--bogus a b", "neznámá volba --bogus"},
        {"-x a b", "neznámá volba -x"},
        {"a b --width", "volba --width potřebuje hodnotu"},
        {"--crop=yes a b", "volba --crop nemá hodnotu"},
        {"--width=5 a b", "hodnota 5 u volby --width musí být celé číslo od 10 do 4000"},
        {"--quality 101 a b", "hodnota 101 u volby --quality musí být celé číslo od 10 do 100"},
        {"--jobs x a b", "hodnota x u volby --jobs musí být celé číslo od 1 do 256"},
        {"--memory 63 a b", "hodnota 63 u volby --memory musí být celé číslo od 64 do 1048576"},
        {"--width %3 a b", "hodnota %3 u volby --width musí být celé číslo od 10 do 4000"},  // quoted as given
        {"--fast-decode=1 a b", "volba --fast-decode nemá hodnotu"},
        {"--method fancy a b", "neznámá metoda fancy (rychle, bilinearne, bikubicky, lanczos3 nebo 0 až 3)"},
        {"a", "zadejte zdrojovou a cílovou složku"},
        {"--test", "zadejte zdrojovou složku"},
        {"a b c", "nadbytečný argument c"},
        {"--files-from list", "zadejte cílovou složku"},
        {"--files-from list src dst", "nadbytečný argument dst (se seznamem souborů se zadává jen cílová složka)"},
        {"--files-from", "volba --files-from potřebuje hodnotu"},
        {"--lang de a b", "neznámý jazyk de (cs, en)"},
    };
    for (const Case& c : cases) {
        TCliOptions o;
        QString error;
        EXPECT_FALSE(ParseCliOptions(Split(c.args), o, error)) << c.args;
        EXPECT_EQ(error.toStdString(), c.error) << c.args;
    }
}

// --lang is read before the arguments are parsed: the last known one before "--" counts, and the
// parser then takes it like any other option.
TEST(CliOptions, LanguageIsFoundBeforeParsing)
{
    // An empty language means none was found. A --lang with nothing after it gives that too,
    // without an error, because this early look only picks the language in which the parser's own
    // message will be written.
    struct Case { const char* args; const char* language; } cases[] = {
        {"a b", ""},
        {"--lang en a b", "en"},
        {"--lang=en a b", "en"},
        {"--lang en --lang=cs a b", "cs"},
        {"--lang en --lang xx a b", "en"},  // not a language: the parser says so
        {"-- --lang en b", ""},
        {"a b --lang", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CliLanguageArgument(Split(c.args)).toStdString(), c.language) << c.args;
    TCliOptions o;
    QString error;
    // The parser has to know --lang as well, or a line that the early look accepted would then
    // fail as an unknown option.
    ASSERT_TRUE(ParseCliOptions(Split("--lang en a b"), o, error)) << error.toStdString();
    EXPECT_EQ(o.language, QStringLiteral("en"));
}

// The methods by their Czech names without diacritics and by their English names, in any language.
TEST(CliOptions, MethodsByNameInEitherLanguage)
{
    // Number, Czech name and English name lead to the same index, and case does not count.
    // "Bilineárně" shows that the spelling with diacritics is taken too.
    struct Case { const char* name; int method; } cases[] = {
        {"rychle", 0}, {"fast", 0}, {"bilinearne", 1}, {"Bilinear", 1}, {"bikubicky", 2}, {"bicubic", 2},
        {"lanczos3", 3}, {"3", 3}, {"Bilineárně", 1},
    };
    for (const Case& c : cases) {
        TCliOptions o;
        QString error;
        // The arguments are given as a list, and the two folders are there only because a line
        // without them is refused before the method could be checked.
        ASSERT_TRUE(ParseCliOptions({QStringLiteral("--method"), QString::fromUtf8(c.name), QStringLiteral("a"), QStringLiteral("b")},
                                    o, error))
            << c.name << ": " << error.toStdString();
        EXPECT_EQ(o.run.methodIndex, c.method) << c.name;
    }
}

// --preset takes a preset the window saved in the user's settings file: it replaces the options
// given before it, the ones after it change it, and --fast-decode is the command line's own.
TEST(CliOptions, PresetSetsWhatItHoldsAndLaterOptionsChangeIt)
{
    // The settings file is looked up under XDG_CONFIG_HOME, so pointing it at a temporary folder
    // keeps the test away from the user's own presets. The folder is deleted when this object goes
    // out of scope.
    QTemporaryDir config;
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The end of the test relies on that difference to put back the exact state.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Checked before anything is written: the path must follow the variable just set, or the
    // preset below would land in the real settings.
    EXPECT_EQ(CliSettingsPath(), config.path() + QStringLiteral("/Velorin/Velorin.ini"));
    TRunOptions web;
    web.targetWidth = 1024;
    web.targetHeight = 768;
    web.quality = 85;
    web.methodIndex = 3;
    web.methodText = QStringLiteral("Lanczos3");
    web.usePrefix = true;
    web.prefix = QStringLiteral("web_");
    web.extra.stripGps = true;
    // Saved as "Web" but asked for as "web" in most cases below, so the lookup by name must ignore
    // case.
    TSettings(CliSettingsPath(), QString()).WritePreset(QStringLiteral("Web"), web);

    // Order decides. In the third case 300 and 50 come before the preset and are replaced by its
    // 1024 and 85; in the fourth 300 and m_ come after it and win, while the quality stays 85.
    // Fast decoding is not part of a preset, so it survives one given later. In "--prefix --preset
    // a b" the word --preset is the prefix itself, so no preset is loaded and width and quality
    // keep their defaults, 640 and 75.
    struct Case { const char* args; int width, quality; QString prefix; bool stripGps, fastDecode; } cases[] = {
        {"--preset web a b", 1024, 85, QStringLiteral("web_"), true, false},
        {"--preset=Web a b", 1024, 85, QStringLiteral("web_"), true, false},
        {"--width 300 --quality 50 --preset web a b", 1024, 85, QStringLiteral("web_"), true, false},
        {"a --preset web --width 300 b --prefix m_", 300, 85, QStringLiteral("m_"), true, false},
        {"--fast-decode --preset web --quality 60 a b", 1024, 60, QStringLiteral("web_"), true, true},
        {"--prefix --preset a b", 640, 75, QStringLiteral("--preset"), false, false},  // a value, not the option
        {"--test a -- --preset", 640, 75, QStringLiteral("N_"), false, false},  // a folder after "--"
    };
    for (const Case& c : cases) {
        TCliOptions o;
        QString error;
        ASSERT_TRUE(ParseCliOptions(Split(c.args), o, error)) << c.args << ": " << error.toStdString();
        EXPECT_EQ(o.run.targetWidth, c.width) << c.args;
        EXPECT_EQ(o.run.quality, c.quality) << c.args;
        EXPECT_EQ(o.run.prefix, c.prefix) << c.args;
        EXPECT_EQ(o.run.extra.stripGps, c.stripGps) << c.args;
        EXPECT_EQ(o.run.fastDecode, c.fastDecode) << c.args;
    }
    TCliOptions o;
    QString error;
    ASSERT_TRUE(ParseCliOptions(Split("--preset web a b"), o, error));
    // The method's display name has to come along with the rest of the preset, and the folders
    // after the preset must still be read as folders.
    EXPECT_EQ(o.run.methodText, QStringLiteral("Lanczos3"));
    EXPECT_EQ(o.source, QStringLiteral("a"));
    EXPECT_EQ(o.destination, QStringLiteral("b"));
    EXPECT_FALSE(ParseCliOptions(Split("--preset tisk a b"), o, error));
    EXPECT_EQ(error, QStringLiteral("předvolba tisk není uložena v souboru ") + CliSettingsPath());
    EXPECT_FALSE(ParseCliOptions(Split("a b --preset"), o, error));
    EXPECT_EQ(error, QStringLiteral("volba --preset potřebuje hodnotu"));
    // Setting an empty value would not be the same as unsetting: later code in this process would
    // then see a variable that was not there before.
    if (oldConfig.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", oldConfig);
}

// A preset edited by hand: a number out of its range is brought to the nearest end of it, as the
// window's controls do, any other value not taken keeps the default, and each says so in a warning
// line of the run's log. A settings file too large to be one of ours is reported as that.
TEST(CliOptions, PresetValuesOutOfRangeAreClampedWithAWarningLine)
{
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Opening a file for writing does not create its folder, so the folder has to exist before the
    // first write.
    ASSERT_TRUE(QDir().mkpath(config.path() + QStringLiteral("/Velorin")));
    // Opening with WriteOnly empties the file first, so each call replaces the settings as a
    // whole. The assertion inside leaves only the lambda, and it compiles there because the lambda
    // returns nothing.
    const auto write = [](const QByteArray& text) {
        QFile f(CliSettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // Two kinds of bad value: numbers out of range (5000, 5, 150, 3) and values that cannot be
    // used at all (422, ano). The method 2 is valid and must pass without a warning.
    write("[Predvolba velka]\nSirka=5000\nVyska=5\nKvalita=150\nchroma=422\nmax-size=3\nOriznout=ano\nMetodaVyhlazovani=2\n");
    TCliOptions o;
    QString error;
    ASSERT_TRUE(ParseCliOptions(Split("--preset velka a b"), o, error)) << error.toStdString();
    EXPECT_EQ(o.run.targetWidth, 4000);
    EXPECT_EQ(o.run.targetHeight, 10);
    EXPECT_EQ(o.run.quality, 100);
    EXPECT_EQ(o.run.extra.chroma, 0);
    // 3 goes up to the lower limit 10 and not down to 0, since 0 would mean no limit and turn a
    // very strict setting into none.
    EXPECT_EQ(o.run.extra.maxSizeKB, 10);
    EXPECT_FALSE(o.run.crop);
    // The whole list is compared, so a missing, extra or moved warning fails. The order is the
    // reader's own and not that of the file: Oriznout comes before chroma here although it stands
    // after it in the text above.
    EXPECT_EQ(o.warnings, (QStringList{QString::fromUtf8("Hodnota 5000 u Sirka v nastavení je mimo rozsah 10 až 4000, použije se 4000"),
                                       QString::fromUtf8("Hodnota 5 u Vyska v nastavení je mimo rozsah 10 až 4000, použije se 10"),
                                       QString::fromUtf8("Hodnota 150 u Kvalita v nastavení je mimo rozsah 10 až 100, použije se 100"),
                                       QString::fromUtf8("Hodnotu ano u Oriznout v nastavení nelze použít, použije se 0"),
                                       QString::fromUtf8("Hodnota 3 u max-size v nastavení je mimo rozsah 10 až 1000000, použije se 10"),
                                       QString::fromUtf8("Hodnotu 422 u chroma v nastavení nelze použít, použije se výchozí (poloviční, 4:2:0)")}))
        << o.warnings.join(QLatin1Char('\n')).toStdString();
    // The run's log gives them as warnings after its opening lines.
    QTemporaryDir folders;
    ASSERT_TRUE(QDir(folders.path()).mkpath(QStringLiteral("in")));
    velorin::test::MakeJpeg(folders.filePath(QStringLiteral("in/a.jpg")), 64, 48);
    QProcess run;
    // The child process inherits the changed XDG_CONFIG_HOME and so reads the same preset. With
    // --test one folder is enough and no pictures are written.
    run.start(QStringLiteral(VELORIN_BATCH_EXE), {QStringLiteral("--preset"), QStringLiteral("velka"), QStringLiteral("--test"),
                                                   folders.filePath(QStringLiteral("in"))});
    ASSERT_TRUE(run.waitForFinished());
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    // Values brought into range are warnings, not errors, so the run still ends with 0.
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8("Varování\tHodnota 5000 u Sirka v nastavení je mimo rozsah 10 až 4000, použije se 4000\n")))
        << out.toStdString();
    // 1048577 semicolons alone exceed 1 MB (1 << 20 is 1048576). The preset in front of them is
    // the one accepted above after clamping, so only the size can be the reason for the refusal.
    write("[Predvolba velka]\nSirka=5000\n" + QByteArray((1 << 20) + 1, ';'));
    EXPECT_FALSE(ParseCliOptions(Split("--preset velka a b"), o, error));
    EXPECT_EQ(error, QStringLiteral("soubor nastavení ") + CliSettingsPath() + QString::fromUtf8(" je větší než 1 MB, nečte se"));
    if (oldConfig.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", oldConfig);
}

// --max-size 0 is the default, no limit, and --help says so.
TEST(CliOptions, MaxSizeZeroMeansNoLimitAndHelpSaysSo)
{
    TCliOptions o;
    QString error;
    ASSERT_TRUE(ParseCliOptions(Split("--max-size 0 a b"), o, error)) << error.toStdString();
    EXPECT_EQ(o.run.extra.maxSizeKB, 0);
    // 0 stands apart from the range 10 to 1000000, so 1 to 9 are mistakes here, whereas a preset's
    // 3 is raised to 10.
    EXPECT_FALSE(ParseCliOptions(Split("--max-size 1 a b"), o, error));
    EXPECT_EQ(error, QString::fromUtf8("hodnota 1 u volby --max-size musí být celé číslo od 10 do 1000000, nebo 0 bez omezení"));
    EXPECT_TRUE(CliHelpText().contains(QString::fromUtf8("kB, 0 bez omezení (výchozí)")));
}

TEST(CliOptions, HelpGivesTheExitCodes)
{
    const QString help = CliHelpText();
    // The line break and the spaces tie 0, 1, 2 and 130 to the start of a line of the list; a bare
    // digit would be found in other numbers too.
    for (const char* code : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  130 ", "143", "SIGINT", "SIGTERM", "odpovídající masce"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(code))) << code;
}

// Whoever changes an option's help text has to change the README with it, as the whole help must
// appear there as one unbroken block.
TEST(CliOptions, ReadmeShowsTheHelpAsTheProgramPrintsIt)
{
    QFile readme(QStringLiteral(VELORIN_SOURCE_DIR) + QStringLiteral("/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    QString indented;
    // Lines get four spaces, as in a Markdown code block, but empty ones stay empty, so the README
    // needs no trailing spaces. If the help ends with a line break, split gives a last empty piece
    // and the block ends with an empty line.
    for (const QString& line : CliHelpText().split(QLatin1Char('\n')))
        indented += line.isEmpty() ? QStringLiteral("\n") : QStringLiteral("    ") + line + QLatin1Char('\n');
    EXPECT_TRUE(QString::fromUtf8(readme.readAll()).contains(indented)) << indented.toStdString();
}

// Four files for three outcomes: a and c are wider than the default 640 and get resized, b at
// 60x40 fits, and d is empty and cannot be read. A file that fails still counts as done, so the
// progress must reach 4/4.
TEST(CliHost, ProgressEndsAtAllFilesAndASummaryFollows)
{
    QTemporaryDir src, dst;
    test::MakeJpeg(src.filePath(QStringLiteral("a.jpg")), 900, 700);
    test::MakeJpeg(src.filePath(QStringLiteral("b.jpg")), 60, 40);
    test::MakeJpeg(src.filePath(QStringLiteral("c.jpg")), 800, 700);
    // Opening for writing creates the file, and the temporary object closes it at once, which
    // leaves zero bytes.
    QFile(src.filePath(QStringLiteral("d.jpg"))).open(QIODevice::WriteOnly);
    TCliOptions options;
    options.source = src.path();
    options.destination = dst.path();
    for (bool test : {false, true}) {
        options.test = test;
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        {
            // The host keeps writing to the two streams while it lives, so it gets a block of its
            // own and is gone before they are read and closed.
            TCliHost host(options, out, err, true);
            // The resizing run uses two workers, so files may finish in any order, and the count
            // must still end at the full number.
            if (test) RunBatchTest(host);
            else RunBatchResizeParallel(host, 2);
            host.Finish();
        }
        const std::string progress = Contents(err);
        std::fclose(out);
        std::fclose(err);
        // Each redraw of the progress starts with a carriage return. What follows the last one is
        // the final state and the summary, which proves that nothing was redrawn after it.
        const size_t last = progress.rfind('\r');
        ASSERT_NE(last, std::string::npos) << progress;
        const std::string end = progress.substr(last);
        EXPECT_NE(end.find("] 4/4"), std::string::npos) << end;
        EXPECT_NE(end.find(test ? "\nHotovo: 4 z 4 souborů; ke zmenšení: 2, vejde se: 1, s chybou: 1\n"
                                : "\nHotovo: 4 z 4 souborů; zmenšeno: 2, zkopírováno: 1, beze změny: 0, s chybou: 1\n"),
                  std::string::npos)
            << end;
    }
}
