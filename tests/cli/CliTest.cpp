/*
 * Runs the built velorin-batch program as a separate process and checks what a user or a script
 * gets from it: exit status, both output streams, the saved log and the written pictures. The
 * tests share a fixture that lays out a source folder under a temporary root named by process id
 * and removes it afterwards. Batch() passes one command line through the shell and collects the
 * result, so paths in it have to be quoted by P(). The signal test starts the program through
 * BatchProcess instead, because it needs the process id while the run goes on. The source folder
 * holds one file that is not a picture, so a full run over it is expected to end with status 1.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <QString>

#include "BatchProcess.h"
#include "batch/options/Settings.h"
#include "LogText.h"
#include "support/FileBytes.h"
#include "support/TestJpeg.h"

namespace fs = std::filesystem;
using velorin::test::BatchProcess;
using velorin::test::MakeJpeg;
using velorin::test::Slurp;
using velorin::test::WithoutTimes;

namespace {

// What one finished run left behind. A status of -1 means the program could not be started or did
// not exit by itself, and no test expects it.
struct BatchResult {
    int status;
    std::string out, err;
};

// `environment`: what env(1) sets or unsets before the program starts.
BatchResult Batch(const std::string& args, const std::string& environment = {})
{
    BatchResult r{-1, {}, {}};
    // popen carries only standard output, so standard error goes through a file. Its name is the
    // same for each call in this process, so two calls must not overlap.
    const fs::path err = fs::temp_directory_path() / ("velorin-cli-err-" + std::to_string(getpid()));
    // With no environment given, the program inherits that of the test process; this is how a
    // variable set with setenv in a test reaches it.
    const std::string command = (environment.empty() ? std::string() : "env " + environment + " ") + VELORIN_BATCH_EXE;
    // The arguments go to the shell as they are, which splits them and expands patterns. Callers
    // have to quote paths and masks themselves.
    FILE* p = popen((command + " " + args + " 2>'" + err.string() + "'").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) r.out.append(buf, n);
    // pclose waits for the program to end. The output has been read to its end before, since a
    // program blocked on a full pipe would never finish.
    int s = pclose(p);
    // pclose gives an encoded wait status, not the exit code, so the code has to be taken out of
    // it, and only when the process really exited.
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    // Read after pclose, when the program can write nothing more to it.
    r.err = Slurp(err);
    fs::remove(err);
    return r;
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("velorin-cli-" + std::to_string(getpid()));
        // A run that was cut short may have left a folder under the same process id, and its files
        // would change the counts below.
        fs::remove_all(root_);
        fs::create_directories(root_ / "src");
        const fs::path fixtures(VELORIN_FIXTURES);
        // The two large camera photos are optional and skipped when absent, so tests that count
        // files have to allow for both cases. The four small samples below are required: copy_file
        // throws when one is missing.
        for (const char* name : {"photo-3264x2448-sony-h9.jpg", "photo-3296x2472-fujifilm-f40fd.jpg"})
            if (fs::exists(fixtures / name)) fs::copy_file(fixtures / name, root_ / "src" / name);
        for (const char* name : {"iptc-rich.jpg", "gray-jfif-com.jpg", "cmyk-adobe.jpg", "xmp-iptc-icc-exif-mm.jpg"})
            fs::copy_file(fs::path(VELORIN_TEST_DATA) / name, root_ / "src" / name);
        // Text under a picture's name gives exactly one error in each full run. The capital
        // extension also checks that files are chosen without regard to case.
        std::ofstream(root_ / "src" / "Broken.JPG") << "not a picture";
    }
    void TearDown() override { fs::remove_all(root_); }
    // Gives a path under the test's root in single quotes, so the shell takes it as one word even
    // with spaces. The path itself must hold no single quote.
    std::string P(const std::string& s) const
    {
        std::string quoted(1, '\'');
        quoted.append((root_ / s).string()).push_back('\'');
        return quoted;
    }
    fs::path root_;
};

}  // namespace

TEST_F(CommandLine, ResizesAFolderAndReportsErrorsInTheExitStatus)
{
    fs::create_directories(root_ / "out");
    const BatchResult r = Batch(P("src") + " " + P("out") + " --width 200 --height 150 --method lanczos3 --log " + P("run.log"));
    EXPECT_EQ(r.status, 1) << r.out;  // Broken.JPG is an error line
    EXPECT_NE(r.out.find("Chyba\tChyba při zpracování souboru \"Broken.JPG\""), std::string::npos) << r.out;
    // The sample is square, 256x256, so the smaller side of the 200x150 box decides and the result
    // is 150x150.
    EXPECT_NE(r.out.find("Info\tSoubor \"cmyk-adobe.jpg\" byl úpěšně zpracován (150x150)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Info\tSoubor \"iptc-rich.jpg\" byl zkopírován bez změny rozměrů"), std::string::npos);
    EXPECT_TRUE(fs::exists(root_ / "out" / "xmp-iptc-icc-exif-mm.jpg"));
    EXPECT_FALSE(fs::exists(root_ / "out" / "Broken.JPG"));
    // A picture that already fits is copied byte for byte and not compressed again, so its quality
    // and its metadata stay as they were.
    EXPECT_EQ(Slurp(root_ / "out" / "iptc-rich.jpg"), Slurp(root_ / "src" / "iptc-rich.jpg"));
    const std::string log = Slurp(root_ / "run.log");
    // rfind with position 0 tests only the very start, so nothing may come before the title, not
    // even a byte order mark. The saved log ends its lines with CR LF, while standard output uses
    // a plain line feed.
    EXPECT_EQ(log.rfind("V\xc3\xbdpis procesu\r\n", 0), 0u);
    EXPECT_NE(log.find("Počet chyb:  1\r\n"), std::string::npos);
}

// Where the user's language is not Czech, everything the program says is English: the log's lines
// and its saved file, the summary, the help and the mistakes. (The photos' names are ASCII.)
TEST_F(CommandLine, SpeaksEnglishWhereTheUserIsNotCzech)
{
    // The regex works on bytes, not letters: é is C3 A9 in UTF-8, and either byte alone is a
    // match. The check is therefore stricter than the list looks, and file names with other
    // accented letters would trip it as well.
    static const std::regex czech("[áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ]");
    // These three variables take precedence over LANG, so they have to be unset or the language of
    // the machine running the test would decide.
    const std::string english = "-u LC_ALL -u LANGUAGE -u LC_MESSAGES LANG=en_US.UTF-8";
    fs::create_directories(root_ / "out");
    // Many options are switched on at once so that the log has a line for each choice and the
    // search below sees their texts too.
    const BatchResult r = Batch(P("src") + " " + P("out") +
                                    " --width 200 --height 150 --crop --dpi72 --strip-exif --strip-iptc --auto-orient --strip-gps"
                                    " --keep-dates --max-size 40 --progressive --chroma 420 --log " + P("run.log"),
                                english);
    const BatchResult t = Batch("--test --max-size 40 " + P("src"), english);
    const std::string log = Slurp(root_ / "run.log");
    // An empty text would pass the search for Czech letters without proving anything, so each must
    // hold something first.
    for (const std::string& text : {r.out, r.err, t.out, t.err, log}) {
        EXPECT_FALSE(text.empty());
        EXPECT_FALSE(std::regex_search(text, czech)) << text;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Info\tResizing started\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Error\tError processing file \"Broken.JPG\""), std::string::npos) << r.out;
    EXPECT_EQ(r.err.rfind("Done: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(" files; resized: "), std::string::npos) << r.err;
    EXPECT_NE(t.out.find("Info\tTest started\n"), std::string::npos) << t.out;
    EXPECT_EQ(log.rfind("Process log\r\n", 0), 0u) << log;
    EXPECT_NE(log.find("User: "), std::string::npos);
    EXPECT_NE(log.find("Errors:  1\r\n"), std::string::npos);

    const BatchResult help = Batch("--help", english);
    EXPECT_EQ(help.out.rfind("Usage: velorin-batch [options]", 0), 0u) << help.out;
    EXPECT_FALSE(std::regex_search(help.out, czech)) << help.out;
    // Each default is named as such: "as before" means nothing to someone new to the program.
    EXPECT_EQ(help.out.find("as before"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("420 half (the default;"), std::string::npos) << help.out;
    EXPECT_EQ(Batch("--width 5 a b", english).err,
              "velorin-batch: value 5 of option --width must be a whole number from 10 to 4000; try --help\n");
    // Mistakes found while reading the options carry the program's name and a hint about --help;
    // this one comes from the check of the folders at the start of the run and has neither.
    EXPECT_EQ(Batch("/nonexistent/src /tmp", english).err, "No source folder is given.\n");
    // A language without texts is English too; --lang goes before the environment either way.
    EXPECT_EQ(Batch("--bogus a b", "-u LC_ALL -u LANGUAGE -u LC_MESSAGES LANG=de_DE.UTF-8").err,
              "velorin-batch: unknown option --bogus; try --help\n");
    // --lang wins over the environment in both directions, and in the last case it does so
    // although it stands behind the folders and after the mistake.
    EXPECT_EQ(Batch("--lang cs --bogus a b", english).err, "velorin-batch: neznámá volba --bogus; zkuste --help\n");
    EXPECT_EQ(Batch("--bogus a b --lang=en", "LC_ALL=cs_CZ.UTF-8").err, "velorin-batch: unknown option --bogus; try --help\n");
}

// The number of jobs may change only the speed. Files may finish in another order with two
// workers, yet the lines must come out in the same order and the pictures must be equal byte for
// byte.
TEST_F(CommandLine, ParallelJobsGiveIdenticalFilesAndLines)
{
    fs::create_directories(root_ / "one");
    fs::create_directories(root_ / "two");
    const BatchResult a = Batch(P("src") + " " + P("one") + " --jobs 1 --width 320 --height 240 --prefix s_");
    const BatchResult b = Batch(P("src") + " " + P("two") + " --jobs 2 --width 320 --height 240 --prefix s_");
    // The times in the lines differ between any two runs, so they are taken out before comparing.
    EXPECT_EQ(WithoutTimes(a.out), WithoutTimes(b.out));
    EXPECT_EQ(a.status, b.status);
    int files = 0;
    for (const auto& e : fs::directory_iterator(root_ / "one")) {
        ++files;
        EXPECT_EQ(Slurp(e.path()), Slurp(root_ / "two" / e.path().filename())) << e.path();
    }
    // Guards against an empty folder, where the loop would compare nothing and still pass. The
    // four small samples are there in any case; Broken.JPG gives no file.
    EXPECT_GE(files, 4);
}

TEST_F(CommandLine, TestRunAndBadArguments)
{
    // The quotes keep the shell from expanding the mask before the program sees it. It has to
    // match cmyk-adobe.jpg too, so the mask ignores case.
    const BatchResult t = Batch("--test " + P("src") + " --mask '*.JPG'");
    EXPECT_NE(t.out.find("Zahájen proces testování obrázků"), std::string::npos);
    EXPECT_NE(t.out.find("Soubor \"cmyk-adobe.jpg\" má menší rozměry než jsou zadané, 256x256 bodů"), std::string::npos);
    // A mistake gets one line naming it, not the whole usage.
    struct Case { const char* args; int status; const char* err; } cases[] = {
        {"--width 5 a b", 2, "velorin-batch: hodnota 5 u volby --width musí být celé číslo od 10 do 4000; zkuste --help\n"},
        {"--quality=101 a b", 2, "velorin-batch: hodnota 101 u volby --quality musí být celé číslo od 10 do 100; zkuste --help\n"},
        {"--method fancy a b", 2, nullptr},
        {"onlyone", 2, "velorin-batch: zadejte zdrojovou a cílovou složku; zkuste --help\n"},
        {"--bogus a b", 2, "velorin-batch: neznámá volba --bogus; zkuste --help\n"},
        {"/nonexistent/src /tmp", 2, "Není zadán zdrojový adresář.\n"},
        {"/tmp /nonexistent/dst", 2, "Zadaný cílový adresář neexistuje.\n"},
        {"--version", 0, ""},
    };
    for (auto c : cases) {
        const BatchResult r = Batch(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        // A null text means only the status and the number of lines are checked.
        if (c.err) {
            EXPECT_EQ(r.err, c.err) << c.args;
        }
        // Counting line breaks proves that a mistake takes exactly one line and that a successful
        // call leaves standard error empty.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.status == 0 ? 0 : 1) << c.args;
    }
    EXPECT_EQ(Batch("--version").out, "velorin-batch 1.7\n");
    const BatchResult help = Batch("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Návratový kód:"), std::string::npos);
}

// A preset the window saved, read from the user's settings file: a run with it writes what the
// window would, options after it change it, and an unknown name is a bad argument.
TEST_F(CommandLine, PresetFromTheUsersSettingsFile)
{
    const fs::path config = root_ / "config";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because setenv may make the pointer from getenv invalid. Afterwards the
    // pointer only tells whether the variable was set.
    const std::string oldConfig = old ? old : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    velorin::TRunOptions web;
    web.targetWidth = 200;
    web.targetHeight = 150;
    web.usePrefix = true;
    web.prefix = QStringLiteral("w_");
    // Written directly to the path that the program works out from XDG_CONFIG_HOME, so both sides
    // must agree on the folder and the file name.
    velorin::TSettings(QString::fromStdString((config / "Velorin" / "Velorin.ini").string()), QString())
        .WritePreset(QStringLiteral("web"), web);
    fs::create_directories(root_ / "out");
    // The preset asks for 200x150 and the later --height lowers it to 200x100, so the square
    // sample comes out as 100x100. The prefix from the preset stays in force.
    const BatchResult r = Batch("--preset web " + P("src") + " " + P("out") + " --height 100");
    EXPECT_EQ(r.status, 1) << r.err;  // Broken.JPG
    EXPECT_NE(r.out.find("Soubor \"cmyk-adobe.jpg\" byl úpěšně zpracován (100x100)"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(root_ / "out" / "w_cmyk-adobe.jpg"));
    const BatchResult unknown = Batch("--preset tisk " + P("src") + " " + P("out"));
    // 2 is a command line that could not be used, 1 a run that had errors or nothing to do.
    // Scripts can tell the two apart by it.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "velorin-batch: předvolba tisk není uložena v souboru " + (config / "Velorin" / "Velorin.ini").string() +
                               "; zkuste --help\n");
    if (old) setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST_F(CommandLine, NothingToDoIsNotASuccessAndASummaryEndsARun)
{
    // An empty source folder: a command chained with && must not go on.
    fs::create_directories(root_ / "empty");
    fs::create_directories(root_ / "out");
    const BatchResult empty = Batch(P("empty") + " " + P("out"));
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "Zdrojový adresář neobsahuje žádný soubor.\n");
    // The other way round: the options after the folders, "=" values, and "--" before a folder.
    const BatchResult run = Batch("--jobs=2 --width=200 --height=150 -- " + P("src") + " " + P("out"));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("Soubor \"cmyk-adobe.jpg\" byl úpěšně zpracován (150x150)"), std::string::npos) << run.out;
    // Four samples and Broken.JPG make 5, and the two camera photos bring it to 7. The summary
    // counts the broken file as done, so both its numbers are the full count.
    const size_t files = fs::exists(root_ / "src" / "photo-3264x2448-sony-h9.jpg") ? 7 : 5;
    EXPECT_NE(run.err.find("Hotovo: " + std::to_string(files) + " z " + std::to_string(files) + " souborů; zmenšeno: "),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(", s chybou: 1\n"), std::string::npos) << run.err;
}

TEST_F(CommandLine, SignalStopsTheRunLikeTheStopButton)
{
    fs::create_directories(root_ / "many");
    // Twelve pictures of 4000x3000 keep two workers busy long enough for the signal to arrive
    // while files are still waiting. One is made and the rest are copies, which is much quicker
    // than encoding each.
    MakeJpeg(QString::fromStdString((root_ / "many" / "p00.jpg").string()), 4000, 3000);
    for (int i = 1; i < 12; ++i) {
        // Adding 100 and dropping the first digit pads the number to two places: 7 gives 107, then
        // 07, and the name p07.jpg.
        std::string name = std::to_string(100 + i).substr(1);
        name.insert(0, 1, 'p').append(".jpg");
        fs::copy_file(root_ / "many" / "p00.jpg", root_ / "many" / name);
    }
    // The statuses follow the shell's custom of 128 plus the signal's number: SIGINT is 2 and
    // gives 130, SIGTERM is 15 and gives 143.
    struct Case { int signal, status; bool test; const char* stopLine; const char* endLine; } cases[] = {
        {SIGINT, 130, false, "Přerušen proces zmenšení obrázků", "Proces zmenšení obrázků ukončen"},
        {SIGTERM, 143, true, "Přerušen proces testování obrázků", "Proces testování obrázků ukončen"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, as the files in it are counted against the log at the end.
        fs::remove_all(root_ / "out");
        fs::create_directories(root_ / "out");
        std::vector<std::string> args{(root_ / "many").string(), (root_ / "out").string(), "--jobs", "2", "--log",
                                      (root_ / "run.log").string()};
        if (c.test) args.push_back("--test");
        const fs::path output = root_ / ("stdout-" + std::to_string(c.signal));
        BatchProcess run(args, output);
        // Once the first file is logged, the signal comes as Ctrl+C would.
        for (int wait = 0; wait < 3000 && Slurp(output).find("Soubor \"") == std::string::npos; ++wait) usleep(10000);
        // The wait before this looks every 10 ms, up to 3000 times, so about 30 seconds. The
        // signal is sent even if no file was logged by then, and the checks below then tell what
        // happened.
        kill(run.Pid(), c.signal);
        EXPECT_EQ(run.Wait(), c.status) << c.stopLine;
        const std::string out = Slurp(output);
        const size_t stop = out.find(c.stopLine), end = out.find(c.endLine);
        // Asserted and not just expected, because the comparisons that follow make no sense with a
        // position of npos.
        ASSERT_NE(stop, std::string::npos) << out;
        ASSERT_NE(end, std::string::npos) << out;
        EXPECT_LT(stop, end);
        // The first line break after the end line must be the last character of the output, so no
        // worker may log anything once the run is declared over.
        EXPECT_EQ(out.find('\n', end), out.size() - 1) << "the end line is the last";
        int logged = 0;
        for (size_t at = out.find("Soubor \""); at != std::string::npos; at = out.find("Soubor \"", at + 1)) ++logged;
        // With all twelve files logged, the run would have finished by itself and the signal would
        // have stopped nothing.
        EXPECT_LT(logged, 12) << out;
        // Files in the target must equal the lines logged: a started picture is either finished
        // and logged or leaves no file, not even a partial one. A test run writes none.
        EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "out"), fs::directory_iterator()), c.test ? 0 : logged);
        EXPECT_NE(Slurp(root_ / "run.log").find(c.stopLine), std::string::npos);
    }
}

// A phone's HEIC and a web WebP in a folder are written as JPEG under a .jpg name, turned once
// (the rotation box and the EXIF orientation say the same turn), with their metadata; a JPEG
// whose target name a HEIC already takes is refused like any file of the same name, and
// `--format keep` writes a WebP as WebP.
TEST_F(CommandLine, PhonePhotosAreWrittenAsJpegUnderTheirOwnNames)
{
    const fs::path phones = fs::path(VELORIN_FIXTURES).parent_path() / "heic";
    if (!fs::exists(phones / "SOURCES.md")) GTEST_SKIP() << "no phone photos";
    // The fixture's samples are cleared away so that only the three files below take part and the
    // clash between a.heic and a.jpg is the only error.
    fs::remove_all(root_ / "src");
    fs::create_directories(root_ / "src");
    fs::create_directories(root_ / "out");
    fs::create_directories(root_ / "kept");
    fs::copy_file(phones / "samsung-sm-g975f-rotated.heic", root_ / "src" / "a.heic");
    fs::copy_file(phones / "htc-desire-exif-icc-gps.webp", root_ / "src" / "b.WEBP");
    fs::copy_file(fs::path(VELORIN_TEST_DATA) / "iptc-rich.jpg", root_ / "src" / "a.jpg");

    const BatchResult r = Batch(P("src") + " " + P("out") + " --width 1024 --height 768");
    EXPECT_EQ(r.status, 1) << r.out;  // a.jpg would be written over a.heic's target
    // The upright photo is 3:4, so the height of 768 is the limit and the width is 768 * 3 / 4 =
    // 576. A second turn or a missing one would give a landscape size.
    EXPECT_NE(r.out.find("Info\tSoubor \"a.heic\" byl úpěšně zpracován (576x768)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Info\tSoubor \"b.WEBP\" byl úpěšně zpracován (655x768)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Chyba\tSoubor \"a.jpg\""), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(root_ / "out" / "a.heic"));
    // -n makes exiftool print bare values, so the size is "576 768" and the orientation a number.
    // The command must succeed, as the file it writes is read next.
    ASSERT_EQ(std::system(("exiftool -q -s -s -s -FileType -ImageSize -Orientation -n -Model " + P("out/a.jpg") + " " +
                           P("out/b.jpg") + " > " + P("tags.txt"))
                              .c_str()),
              0);
    // Orientation 1 together with a portrait size shows that the pixels were turned and the tag
    // was reset to match; a tag left as it was would make viewers turn the picture again.
    EXPECT_EQ(Slurp(root_ / "tags.txt"), "JPEG\n576 768\n1\nSM-G975F\nJPEG\n655 768\n1\nHTC Desire\n");

    const BatchResult k = Batch("--format keep --width 320 --height 240 " + P("src") + " " + P("kept"));
    // With the format kept, the name stays as it was too, including the capital extension.
    EXPECT_TRUE(fs::exists(root_ / "kept" / "b.WEBP")) << k.out;
    EXPECT_TRUE(fs::exists(root_ / "kept" / "a.jpg")) << k.out;  // HEIC has no writer: JPEG still
}
