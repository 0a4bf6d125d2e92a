// Hostile files, a full disk and a killed run: nothing crashes, every file gets its line, and a
// photo written over its source is always either the whole old file or the whole new one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QString>

#include "imageio/io/AtomicFile.h"
#include "imageio/ImageIO.h"
#include "support/FileBytes.h"
#include "support/TestJpeg.h"

namespace fs = std::filesystem;
using velorin::test::Slurp;

namespace {

struct Result {
    int status;
    std::string out;
};

Result Shell(const std::string& command)
{
    Result r{-1, {}};
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) r.out.append(buf, n);
    const int s = pclose(p);
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return r;
}

fs::path Numbered(const fs::path& folder, int i)
{
    std::string name = std::to_string(i);
    name.insert(0, 1, 'p').append(".jpg");
    return folder / name;
}

std::string Quote(const fs::path& p)
{
    std::string q(1, '\'');
    q.append(p.string()).push_back('\'');
    return q;
}

class Robustness : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("velorin-robust-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "out");
    }
    void TearDown() override
    {
        Shell("chmod -R u+rwX " + Quote(root_));
        fs::remove_all(root_);
    }
    int LinesMentioning(const std::string& log, const std::string& name)
    {
        int n = 0;
        for (size_t at = log.find("\"" + name + "\""); at != std::string::npos; at = log.find("\"" + name + "\"", at + 1)) ++n;
        return n;
    }
    fs::path root_;
};

}  // namespace

TEST_F(Robustness, HostileFolderGivesOneLinePerFileUnderAMemoryCeiling)
{
    const std::string make = std::string(VELORIN_SOURCE_DIR) + "/scripts/make-hostile-files";
    const fs::path data(VELORIN_TEST_DATA);
    ASSERT_EQ(Shell("python3 '" + make + "' " + Quote(root_ / "in") + " " + Quote(data / "iptc-before-exif.jpg") + " " +
                    Quote(data / "gray-jfif-com.jpg") + " >/dev/null").status, 0);
    // 2 GiB of address space at most: a file that asks for more must be refused, not attempted.
    // (AddressSanitizer reserves terabytes of shadow address space, so its build runs without the ceiling.)
#if defined(__SANITIZE_ADDRESS__)
    const std::string ceiling;
#else
    const std::string ceiling = "ulimit -v 2097152; ";
#endif
    // Root reads a file whatever its mode; the run then goes as an unprivileged user so that the
    // file without read permission is really unreadable.
    std::string user;
    bool unreadable = geteuid() != 0;
    if (!unreadable) {
        const std::string nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        if (Shell(nobody + "test -x " + Quote(VELORIN_BATCH_EXE) + " 2>/dev/null").status == 0) {
            user = nobody;
            unreadable = true;
            fs::permissions(root_ / "out", fs::perms::all);
        }
    }
    const Result r = Shell(ceiling + user + std::string(VELORIN_BATCH_EXE) + " " + Quote(root_ / "in") + " " +
                           Quote(root_ / "out") + " --width 32 --height 32 --jobs 2 2>&1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Proces zmenšení obrázků ukončen"), std::string::npos) << r.out;
    for (const char* bad : {"zero-byte.jpg", "png-named.jpg", "text-named.jpg", "cut-in-header.jpg", "bad-huffman.jpg",
                            "declares-65500x65500.jpg", "progressive-5000-scans.jpg"}) {
        EXPECT_EQ(LinesMentioning(r.out, bad), 1) << bad;
        EXPECT_NE(r.out.find("Chyba při zpracování souboru \"" + std::string(bad) + "\""), std::string::npos) << bad;
    }
    for (const char* good : {"iptc-before-exif.jpg", "good tiny, with spaces.jpg", "příliš žluťoučký kůň.jpg",
                             "exif-ifd-loop.jpg", "iptc-extended-past-end.jpg",
                             "photoshop-name-wraps.jpg", "makernote-5000-entries.jpg", "icc-300-chunks.jpg"}) {
        EXPECT_EQ(LinesMentioning(r.out, good), 1) << good;
        EXPECT_TRUE(fs::exists(root_ / "out" / good)) << good;
    }
    // EXIF entries whose values lie past the block: written without them, and a warning saying so.
    EXPECT_EQ(LinesMentioning(r.out, "exif-offsets-past-end.jpg"), 2) << r.out;
    EXPECT_NE(r.out.find("Soubor \"exif-offsets-past-end.jpg\": položky EXIF neznámého typu"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(root_ / "out" / "exif-offsets-past-end.jpg"));
    // Cut short in its picture data: written, with gray for what is missing, and a warning saying so.
    EXPECT_EQ(LinesMentioning(r.out, "cut-in-data-iptc-before-exif.jpg"), 2) << r.out;
    EXPECT_NE(r.out.find("Soubor \"cut-in-data-iptc-before-exif.jpg\" je poškozený nebo neúplný"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(root_ / "out" / "cut-in-data-iptc-before-exif.jpg"));
    EXPECT_NE(r.out.find("invalid-"), std::string::npos) << "a name that is not UTF-8 still gets its line";
    if (unreadable) {
        EXPECT_NE(r.out.find("Chyba\tSoubor \"no-read-permission.jpg\" se nepodařilo přečíst"), std::string::npos) << r.out;
    }
}

TEST_F(Robustness, FullDiskGivesTheSaveErrorAndLeavesTheSourceIntact)
{
    for (const char* name : {"a.jpg", "b.jpg"}) {
        velorin::TImageIO io;
        io.Buffer()->Allocate(900, 700, velorin::pf24RGB);
        for (int y = 0; y < 700; ++y)
            for (int x = 0; x < 2700; ++x) io.Buffer()->Row(y)[x] = static_cast<uint8_t>((x * 13) ^ (y * 7));
        io.IOParams().JpegQuality = 100;
        io.SaveFile((root_ / "out" / name).string());
    }
    const std::string before = Slurp(root_ / "out" / "a.jpg");
    // Files may grow to 8 KiB only: every save over its source fails as on a full disk.
    const Result r = Shell("ulimit -f 16; trap '' XFSZ; " + std::string(VELORIN_BATCH_EXE) + " " + Quote(root_ / "out") +
                           " " + Quote(root_ / "out") + " --quality 100 --jobs 1 2>&1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Chyba při ukládání souboru \"a.jpg\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Chyba při ukládání souboru \"b.jpg\""), std::string::npos) << r.out;
    EXPECT_EQ(Slurp(root_ / "out" / "a.jpg"), before);
    for (const auto& e : fs::directory_iterator(root_ / "out"))
        EXPECT_EQ(e.path().filename().string().rfind(velorin::TAtomicFile::kPrefix, 0), std::string::npos);
}

TEST_F(Robustness, KilledWhileOverwritingLeavesOldOrNewFilesOnly)
{
    const fs::path fixtures(VELORIN_FIXTURES);
    const fs::path photo = fixtures / "photo-3264x2448-sony-h9.jpg";
    if (!fs::exists(photo)) GTEST_SKIP() << "fixture collection not present";
    const std::string original = Slurp(photo);
    for (int round = 0; round < 12; ++round) {
        fs::remove_all(root_ / "in");
        fs::create_directories(root_ / "in");
        for (int i = 0; i < 3; ++i) fs::copy_file(photo, Numbered(root_ / "in", i));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            execl(VELORIN_BATCH_EXE, VELORIN_BATCH_EXE, (root_ / "in").c_str(), (root_ / "in").c_str(), "--jobs", "1",
                  "--method", "lanczos3", static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(40 * round));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        for (int i = 0; i < 3; ++i) {
            const fs::path file = Numbered(root_ / "in", i);
            const std::string now = Slurp(file);
            if (now == original) continue;
            velorin::TImageIO check;
            check.LoadFile(file.string());
            EXPECT_FALSE(check.Aborted()) << "round " << round << ": " << file << " is neither old nor whole";
            EXPECT_EQ(check.IOParams().ImageWidth, 640) << "round " << round;
        }
    }
    // Whatever a killed run left behind is cleared by the next run in that folder.
    Shell(std::string(VELORIN_BATCH_EXE) + " " + Quote(root_ / "in") + " " + Quote(root_ / "in") + " >/dev/null 2>&1");
    for (const auto& e : fs::directory_iterator(root_ / "in"))
        EXPECT_EQ(e.path().filename().string().rfind(velorin::TAtomicFile::kPrefix, 0), std::string::npos) << e.path();
}

TEST_F(Robustness, BombsGetOneClearLineEachAndHarmNothingElse)
{
    const std::string make = std::string(VELORIN_SOURCE_DIR) + "/scripts/make-bomb-files";
    ASSERT_EQ(Shell("python3 '" + make + "' " + Quote(root_ / "in") + " --large >/dev/null").status, 0);
    const fs::path data(VELORIN_TEST_DATA);
    fs::copy_file(data / "iptc-before-exif.jpg", root_ / "in" / "iptc-before-exif.jpg");
    // 1 GiB of address space: the 1.2 GB that one of these files asked for would not be had.
#if defined(__SANITIZE_ADDRESS__)
    const std::string ceiling;
#else
    const std::string ceiling = "ulimit -v 1048576; ";
#endif
    const Result r = Shell(ceiling + std::string(VELORIN_BATCH_EXE) + " " + Quote(root_ / "in") + " " +
                           Quote(root_ / "out") + " --jobs 2 2>&1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Proces zmenšení obrázků ukončen"), std::string::npos) << r.out;
    struct Case {
        const char* name;
        const char* line;  // its one line
    } cases[] = {
        {"bomb-progressive-20000.jpg", "Chyba při zpracování souboru \"bomb-progressive-20000.jpg\""},
        {"bomb-baseline-cut-19999.jpg", "Chyba při zpracování souboru \"bomb-baseline-cut-19999.jpg\""},
        {"bomb-progressive-999-scans.jpg", "Chyba při zpracování souboru \"bomb-progressive-999-scans.jpg\""},
        {"bomb-thumbnail-20000.jpg", "Soubor \"bomb-thumbnail-20000.jpg\" byl zkopírován bez změny rozměrů"},
        // 640 x 480 stored, seen 480 x 640: the box applies to it as it is seen.
        {"bomb-thumbnail-20000-orientation-6.jpg",
         "Soubor \"bomb-thumbnail-20000-orientation-6.jpg\" byl úpěšně zpracován (360x480)"},
        {"bomb-thumbnail-progressive-20000.jpg",
         "Soubor \"bomb-thumbnail-progressive-20000.jpg\" byl zkopírován bez změny rozměrů"},
        {"bomb-com-40000.jpg", "Soubor \"bomb-com-40000.jpg\" byl zkopírován bez změny rozměrů"},
        {"bomb-com-300000.jpg", "Soubor \"bomb-com-300000.jpg\" byl zkopírován bez změny rozměrů"},
        {"bomb-app1-exif-30000.jpg", "Soubor \"bomb-app1-exif-30000.jpg\" byl zkopírován bez změny rozměrů"},
        {"bomb-dqt-dht-100000.jpg", "Soubor \"bomb-dqt-dht-100000.jpg\" byl zkopírován bez změny rozměrů"},
        {"large-progressive-10000.jpg", "Soubor \"large-progressive-10000.jpg\" byl úpěšně zpracován (480x480)"},
        {"iptc-before-exif.jpg", "Soubor \"iptc-before-exif.jpg\" byl zkopírován bez změny rozměrů"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinesMentioning(r.out, c.name), 1) << c.name;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << c.name << "\n" << r.out;
        const bool written = std::string(c.line).find("Chyba") == std::string::npos;
        EXPECT_EQ(fs::exists(root_ / "out" / c.name), written) << c.name;
    }
    // The copies are the sources, byte for byte; nothing else stands in the target folder.
    EXPECT_EQ(Slurp(root_ / "out" / "bomb-com-300000.jpg"), Slurp(root_ / "in" / "bomb-com-300000.jpg"));
    int files = 0;
    for (const auto& e : fs::directory_iterator(root_ / "out")) files += e.is_regular_file();
    EXPECT_EQ(files, 9);
}

TEST_F(Robustness, StopSignalEndsARunPromptlyWithItsExitCode)
{
    // The 300,000-segment file that once held a run for a quarter of an hour, and pictures whose
    // decoding takes long (several, so that the run is still at them when the signal comes however
    // fast one is resized), then photos that must not start after the signal.
    const std::string make = std::string(VELORIN_SOURCE_DIR) + "/scripts/make-bomb-files";
    ASSERT_EQ(Shell("python3 '" + make + "' " + Quote(root_ / "bombs") + " --large >/dev/null").status, 0);
    fs::create_directories(root_ / "in");
    fs::copy_file(root_ / "bombs" / "bomb-com-300000.jpg", root_ / "in" / "a-flood.jpg");
    for (int i = 0; i < 4; ++i)
        fs::copy_file(root_ / "bombs" / "large-progressive-10000.jpg", root_ / "in" / ("b-large-" + std::to_string(i) + ".jpg"));
    const fs::path data(VELORIN_TEST_DATA);
    for (int i = 0; i < 4; ++i) fs::copy_file(data / "iptc-before-exif.jpg", Numbered(root_ / "in", i));
    const fs::path log = root_ / "log.txt";
    for (int signal : {SIGTERM, SIGINT}) {
        fs::remove_all(root_ / "out");
        fs::create_directories(root_ / "out");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::freopen(log.c_str(), "w", stdout);
            execl(VELORIN_BATCH_EXE, VELORIN_BATCH_EXE, (root_ / "in").c_str(), (root_ / "out").c_str(), "--jobs", "1",
                  "--width", "32", "--height", "32", static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(child, signal);
        // Not a measure of speed: a run that ignores the signal would go on for minutes.
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 600 && !ended; ++i) {
            ended = waitpid(child, &status, WNOHANG) == child;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        ASSERT_TRUE(ended) << "the run went on after signal " << signal;
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        const std::string out = Slurp(log);
        EXPECT_NE(out.find("Přerušen proces zmenšení obrázků"), std::string::npos) << out;
        EXPECT_NE(out.find("Proces zmenšení obrázků ukončen"), std::string::npos) << out;
        EXPECT_EQ(out.find("Chyba"), std::string::npos) << "an interrupted file is not a damaged one\n" << out;
        EXPECT_EQ(LinesMentioning(out, "p3.jpg"), 0) << out;
        for (const auto& e : fs::directory_iterator(root_ / "out"))
            EXPECT_EQ(e.path().filename().string().rfind(velorin::TAtomicFile::kPrefix, 0), std::string::npos) << e.path();
    }
}

TEST_F(Robustness, BombsInTheOtherFormatsAreRefusedFromTheirHeader)
{
    // A PNG, TIFF, BMP and PPM of a few hundred bytes each declaring 20000 x 20000: refused before
    // the picture is allocated (bench/bombs measures it), one error line each, nothing written.
    const std::string make = std::string(VELORIN_SOURCE_DIR) + "/scripts/make-bomb-files";
    ASSERT_EQ(Shell("python3 '" + make + "' " + Quote(root_ / "in") + " >/dev/null").status, 0);
#if defined(__SANITIZE_ADDRESS__)
    const std::string ceiling;
#else
    const std::string ceiling = "ulimit -v 1048576; ";
#endif
    for (const char* run : {"", " --test"}) {
        const Result r = Shell(ceiling + std::string(VELORIN_BATCH_EXE) + " " + Quote(root_ / "in") + " " +
                               Quote(root_ / "out") + run + " --mask '*.png;*.tif;*.bmp;*.ppm' --jobs 2 2>&1");
        EXPECT_EQ(r.status, 1) << r.out;
        for (const char* name : {"bomb-png-20000.png", "bomb-tiff-20000.tif", "bomb-bmp-20000.bmp", "bomb-pnm-20000.ppm"}) {
            EXPECT_EQ(LinesMentioning(r.out, name), 1) << name << "\n" << r.out;
            EXPECT_NE(r.out.find("Chyba při zpracování souboru \"" + std::string(name) + "\""), std::string::npos) << name;
        }
    }
    EXPECT_TRUE(fs::is_empty(root_ / "out"));
}

TEST_F(Robustness, HeifAndWebpBombsAreRefusedFromTheirHeader)
{
    // A HEIC and an AVIF declaring 65535 x 65535, the same two as grids of 10,000 tiles, a WebP
    // declaring 16383 x 16383 in 34 bytes: refused before any decoding, one line each.
    if (Shell("command -v heif-enc >/dev/null && command -v avifenc >/dev/null").status != 0)
        GTEST_SKIP() << "heif-enc or avifenc missing";
    const std::string make = std::string(VELORIN_SOURCE_DIR) + "/scripts/make-bomb-files";
    ASSERT_EQ(Shell("python3 '" + make + "' " + Quote(root_ / "in") + " --containers >/dev/null").status, 0);
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"bomb-heic-65535.heic", "Soubor \"bomb-heic-65535.heic\" je příliš velký"},
        {"bomb-avif-65535.avif", "Soubor \"bomb-avif-65535.avif\" je příliš velký"},
        {"bomb-heic-grid-10000.heic", "Chyba při zpracování souboru \"bomb-heic-grid-10000.heic\""},
        {"bomb-avif-grid-10000.avif", "Chyba při zpracování souboru \"bomb-avif-grid-10000.avif\""},
        {"bomb-webp-16383.webp", "Soubor \"bomb-webp-16383.webp\" je příliš velký"},
    };
    for (const char* run : {"", " --test"}) {
        const Result r = Shell(std::string(VELORIN_BATCH_EXE) + " " + Quote(root_ / "in") + " " + Quote(root_ / "out") + run +
                               " --memory 256 --mask '*.heic;*.avif;*.webp' --jobs 2 2>&1");
        EXPECT_EQ(r.status, 1) << r.out;
        for (const auto& c : cases) {
            EXPECT_EQ(LinesMentioning(r.out, c.name), 1) << c.name << "\n" << r.out;
            EXPECT_NE(r.out.find(c.line), std::string::npos) << c.name << "\n" << r.out;
        }
    }
    EXPECT_TRUE(fs::is_empty(root_ / "out"));
}

TEST_F(Robustness, MetadataOfHostileFilesIsKeptOrItsLossIsLogged)
{
    const std::string make = std::string(VELORIN_SOURCE_DIR) + "/scripts/make-hostile-files";
    ASSERT_EQ(Shell("python3 '" + make + "' " + Quote(root_ / "in") + " --metadata >/dev/null").status, 0);
    const Result r = Shell(std::string(VELORIN_BATCH_EXE) + " " + Quote(root_ / "in") + " " + Quote(root_ / "out") +
                           " --width 32 --height 32 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    const bool exiftool = Shell("command -v exiftool >/dev/null 2>&1").status == 0;
    // exiftool's maker-note values and warnings of a written file.
    auto makerNotes = [this](const std::string& name) {
        return Shell("exiftool -a -s -G0 -MakerNotes:all -validate -warning " + Quote(root_ / "out" / name) + " 2>&1").out;
    };
    struct Case {
        const char* name;
        int lines;  // its lines in the log: the resize, and one when its EXIF could not be written as rebuilt
        std::function<void(const std::string& bytes, velorin::TIOParams& read)> check;
    } cases[] = {
        {"exif-two-segments.jpg", 1,
         [](const std::string& bytes, velorin::TIOParams& read) {
             EXPECT_EQ(read.ExifMake, "FirstCamera");
             EXPECT_LT(bytes.find("FirstCamera"), bytes.find("SecondCamera"));
             EXPECT_NE(bytes.find("SecondCamera"), std::string::npos);
         }},
        {"exif-1500-entries-one-value.jpg", 2,
         [](const std::string&, velorin::TIOParams& read) {
             EXPECT_EQ(read.ExifMake, "Maker");
             EXPECT_EQ(read.ExifModel, "Model X");
             EXPECT_EQ(read.ExifArtist, "Someone");
         }},
        {"makernote-value-before-thumbnail.jpg", 1,
         [](const std::string& bytes, velorin::TIOParams& read) {
             ASSERT_TRUE(read.ExifThumbnail);
             EXPECT_EQ(read.ExifThumbnail->Width(), 16);
             EXPECT_NE(bytes.find("outside"), std::string::npos);
         }},
        {"jfif-aspect-2-1.jpg", 1,
         [](const std::string& bytes, velorin::TIOParams&) { EXPECT_EQ(bytes.substr(13, 5), std::string("\0\0\2\0\1", 5)); }},
        {"exif-100000-dpi.jpg", 1,
         [](const std::string& bytes, velorin::TIOParams& read) {
             EXPECT_EQ(bytes.substr(13, 5), std::string("\0\0\1\0\1", 5));  // the aspect ratio: EXIF holds the figures
             EXPECT_EQ(read.ExifXResolution, 100000);
             EXPECT_EQ(read.ExifYResolution, 100000);
         }},
        {"mpf-second-picture.jpg", 1,
         [](const std::string& bytes, velorin::TIOParams&) { EXPECT_EQ(bytes.find(std::string("MPF\0", 4)), std::string::npos); }},
        {"makernote-canon-shifted.jpg", 1,
         [&](const std::string&, velorin::TIOParams&) {
             if (!exiftool) return;
             const std::string notes = makerNotes("makernote-canon-shifted.jpg");
             for (const char* value : {"IMG:PowerShot TEST JPEG", "Firmware Version 1.00", "Velorin Tester", "0001234567"})
                 EXPECT_NE(notes.find(value), std::string::npos) << value << "\n" << notes;
             EXPECT_EQ(notes.find("MakerNotes base"), std::string::npos) << notes;
         }},
        {"makernote-panasonic-shifted.jpg", 1,
         [&](const std::string&, velorin::TIOParams&) {
             if (!exiftool) return;
             const std::string notes = makerNotes("makernote-panasonic-shifted.jpg");
             for (const char* value : {"LUMIX G VARIO 14-42", "01AB2345678901", "NO-ACC"})
                 EXPECT_NE(notes.find(value), std::string::npos) << value << "\n" << notes;
             EXPECT_EQ(notes.find("maker notes offsets"), std::string::npos) << notes;
         }},
        {"gps-pointer-is-exif-ifd.jpg", 1,
         [](const std::string&, velorin::TIOParams& read) {
             EXPECT_FALSE(read.ExifSourceIfds.hasGps);
             EXPECT_DOUBLE_EQ(read.ExifExposureTime, 1.0 / 125);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesMentioning(r.out, c.name), c.lines) << r.out;
        EXPECT_NE(r.out.find("Soubor \"" + std::string(c.name) + "\" byl úpěšně zpracován"), std::string::npos);
        velorin::TImageIO read;
        read.LoadFile((root_ / "out" / c.name).string());
        ASSERT_FALSE(read.Aborted());
        c.check(Slurp(root_ / "out" / c.name), read.IOParams());
    }
    EXPECT_NE(r.out.find("Soubor \"exif-1500-entries-one-value.jpg\": upravená data EXIF by přesáhla 64 kB, zapsána "
                         "jsou data EXIF zdroje beze změny"),
              std::string::npos)
        << r.out;
}

namespace {

// The prefix that runs a command as user nobody when the tests run as root, who may write any file
// whatever its permissions; nullopt when that user cannot run the program here.
std::optional<std::string> Unprivileged()
{
    if (geteuid() != 0) return std::string();
    const std::string nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    if (Shell(nobody + "test -x " + Quote(VELORIN_BATCH_EXE) + " 2>/dev/null").status != 0) return std::nullopt;
    return nobody;
}

bool HasTemporaryFiles(const fs::path& folder)
{
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(velorin::TAtomicFile::kPrefix, 0) == 0) return true;
    return false;
}

std::string Mode(const fs::path& p)
{
    struct stat st;
    if (lstat(p.c_str(), &st) != 0) return "missing";
    char text[16];
    std::snprintf(text, sizeof(text), "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return S_ISREG(st.st_mode) ? text : std::string("not a regular file");
}

// Made under a plain name and renamed: the name may hold any bytes.
void Photo(const fs::path& path, int w = 96, int h = 64)
{
    fs::create_directories(path.parent_path());
    const fs::path plain = path.parent_path() / "photo-being-made.jpg";
    velorin::test::MakeJpeg(QString::fromStdString(plain.string()), w, h);
    fs::rename(plain, path);
}

void Text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// One hostile case of the file system: `make` arranges its folder (in/ and out/ exist) and gives
// the run's arguments, `shell` goes before the program (limits), `check` says what is wrong
// afterwards, empty when nothing is.
struct FileSystemCase {
    const char* name;
    std::function<std::string(const fs::path& root)> make;
    std::string shell;
    bool unprivileged;
    int status;
    std::vector<std::string> said;     // in the output
    std::vector<std::string> notSaid;  // nowhere in it
    std::function<std::string(const fs::path& root, const std::string& out)> check;
};

}  // namespace

TEST_F(Robustness, HostileFileSystemCasesAreRefusedReportedAndCounted)
{
    const std::string exe = Quote(VELORIN_BATCH_EXE);
    // A list read on for ever would fill the memory before the time runs out.
#if defined(__SANITIZE_ADDRESS__)
    const std::string ceiling;
#else
    const std::string ceiling = "ulimit -v 2097152; ";
#endif
    const FileSystemCase cases[] = {
        // A target the user may not replace ends the run, as the error it raises always did, but
        // now with the file's own line and count, in the saved log too.
        {"target-not-creatable",
         [&](const fs::path& r) {
             for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) Photo(r / "in" / n);
             Text(r / "out" / "b.jpg", "old");
             fs::permissions(r / "out" / "b.jpg", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             fs::permissions(r / "out", fs::perms::all);
             return Quote(r / "in") + " " + Quote(r / "out") + " --width 32 --height 32 --log " + Quote(r / "out" / "run.log");
         },
         "", true, 1,
         {"Soubor \"a.jpg\" byl úpěšně zpracován", "Chyba\tChyba při ukládání souboru \"b.jpg\"", "s chybou: 1",
          "Proces zmenšení obrázků ukončen"},
         {"\"c.jpg\""},
         [](const fs::path& r, const std::string&) -> std::string {
             if (Slurp(r / "out" / "b.jpg") != "old") return "the read-only target was replaced";
             if (fs::exists(r / "out" / "c.jpg")) return "the run went on after the error";
             if (Slurp(r / "out" / "run.log").find("Počet chyb:  1") == std::string::npos) return "the saved log counts no error";
             return HasTemporaryFiles(r / "out") ? "a temporary file was left" : "";
         }},
        // A full disk while the log is saved: the old log stays, and the run says it failed.
        {"log-on-full-disk",
         [&](const fs::path& r) {
             for (int i = 0; i < 30; ++i) Photo(r / "in" / ("a photo with a rather long name " + std::to_string(i) + ".jpg"), 16, 16);
             Text(r / "run.log", "the old log");
             return "--test " + Quote(r / "in") + " --log " + Quote(r / "run.log");
         },
         "ulimit -f 1; trap '' XFSZ; ", false, 1, {"run.log\"."}, {},
         [](const fs::path& r, const std::string&) -> std::string {
             return Slurp(r / "run.log") == "the old log" ? "" : "the old log was replaced";
         }},
        // A device that is always full: a node of its own, as a run that replaced the system's
        // /dev/full with a file would break it for every program. Without the right to make one, a
        // pipe that nobody reads, which is not waited for either.
        {"log-to-a-full-device",
         [&](const fs::path& r) {
             Photo(r / "in" / "a.jpg", 16, 16);
             if (mknod((r / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) mkfifo((r / "full").c_str(), 0666);
             return "--test " + Quote(r / "in") + " --log " + Quote(r / "full");
         },
         "", false, 1, {"full\"."}, {},
         [](const fs::path& r, const std::string&) -> std::string {
             return fs::is_regular_file(r / "full") ? "the device was replaced by a file" : "";
         }},
        // A pipe among the listed files is refused with one line; nothing waits for a writer.
        {"pipe-in-list",
         [&](const fs::path& r) {
             mkfifo((r / "in" / "pipe.jpg").c_str(), 0644);
             Photo(r / "in" / "a.jpg");
             Text(r / "list", (r / "in" / "pipe.jpg").string() + "\n" + (r / "in" / "a.jpg").string() + "\n");
             return "--files-from " + Quote(r / "list") + " " + Quote(r / "out") + " --width 32 --height 32";
         },
         "", false, 1, {"Soubor \"pipe.jpg\" nebyl nalezen nebo je nevhodného formátu", "Soubor \"a.jpg\" byl úpěšně zpracován"},
         {}, nullptr},
        // A list is lines of paths: an endless device or an overlong line is refused, not read on.
        {"list-from-dev-zero", [&](const fs::path& r) { return "--files-from /dev/zero " + Quote(r / "out"); }, ceiling, false, 2,
         {"/dev/zero", "řádek 1 obsahuje nulový bajt"}, {}, nullptr},
        {"list-with-overlong-line",
         [&](const fs::path& r) {
             Text(r / "list", "a.jpg\n" + std::string(5000, 'x') + "\n");
             return "--files-from " + Quote(r / "list") + " " + Quote(r / "out");
         },
         "", false, 2, {"řádek 2 je delší než 4095 bajtů"}, {}, nullptr},
        // A link in the target is replaced by a new file with the umask's mode, never given the mode
        // of what it leads to; a replaced file keeps its own mode.
        {"target-links-and-modes",
         [&](const fs::path& r) {
             for (const char* n : {"link.jpg", "private.jpg", "new.jpg"}) Photo(r / "in" / n);
             fs::create_symlink("/dev/null", r / "out" / "link.jpg");
             Text(r / "out" / "private.jpg", "old");
             fs::permissions(r / "out" / "private.jpg", fs::perms::owner_read | fs::perms::owner_write);
             return Quote(r / "in") + " " + Quote(r / "out") + " --width 32 --height 32 --jobs 2";
         },
         "umask 027; ", false, 0, {"Soubor \"link.jpg\" byl úpěšně zpracován"}, {},
         [](const fs::path& r, const std::string&) -> std::string {
             if (Mode(r / "out" / "link.jpg") != "0640") return "the link's file has mode " + Mode(r / "out" / "link.jpg");
             if (Mode(r / "out" / "new.jpg") != "0640") return "a new file has mode " + Mode(r / "out" / "new.jpg");
             if (Mode(r / "out" / "private.jpg") != "0600") return "a replaced file has mode " + Mode(r / "out" / "private.jpg");
             if (!fs::is_character_file("/dev/null")) return "/dev/null was written over";
             return "";
         }},
        // A name is shown with its control characters escaped: it cannot make a line of its own.
        {"newline-in-name",
         [&](const fs::path& r) {
             Photo(r / "in" / "evil\n00:00:00\tChyba\tforged.jpg", 16, 16);
             return Quote(r / "in") + " " + Quote(r / "out") + " --log " + Quote(r / "run.log");
         },
         "", false, 0, {"Soubor \"evil\\n00:00:00\\tChyba\\tforged.jpg\" byl zkopírován bez změny rozměrů"}, {"\n00:00:00"},
         [](const fs::path& r, const std::string&) -> std::string {
             if (!fs::exists(r / "out" / "evil\n00:00:00\tChyba\tforged.jpg")) return "the file was not written under its name";
             return Slurp(r / "run.log").find("\n00:00:00") == std::string::npos ? "" : "the saved log holds a forged line";
         }},
        // A prefix is part of a name: one holding "/" would write outside the target folder.
        {"prefix-with-slash",
         [&](const fs::path& r) {
             Photo(r / "in" / "a.jpg");
             return Quote(r / "in") + " " + Quote(r / "out") + " --prefix ../x_";
         },
         "", false, 2, {"../x_"}, {"Zahájen"},
         [](const fs::path& r, const std::string&) -> std::string {
             return fs::exists(r / "x_a.jpg") ? "a file was written outside the target folder" : "";
         }},
        // A name that is not UTF-8 is found and written under its own bytes, from a folder and a list.
        {"name-not-utf8-in-folder",
         [&](const fs::path& r) {
             Photo(r / "in" / "folder-\xff.jpg", 16, 16);
             return Quote(r / "in") + " " + Quote(r / "out");
         },
         "", false, 0, {"Soubor \"folder-\\xff.jpg\" byl zkopírován"}, {},
         [](const fs::path& r, const std::string&) -> std::string {
             return Slurp(r / "out" / "folder-\xff.jpg") == Slurp(r / "in" / "folder-\xff.jpg") ? "" : "no copy under the name's bytes";
         }},
        {"name-not-utf8-in-list",
         [&](const fs::path& r) {
             Photo(r / "in" / "listed-\xfe.jpg", 16, 16);
             Text(r / "list", (r / "in" / "listed-\xfe.jpg").string() + "\n");
             return "--files-from " + Quote(r / "list") + " " + Quote(r / "out");
         },
         "", false, 0, {"Soubor \"listed-\\xfe.jpg\" byl zkopírován"}, {},
         [](const fs::path& r, const std::string&) -> std::string {
             return Slurp(r / "out" / "listed-\xfe.jpg") == Slurp(r / "in" / "listed-\xfe.jpg") ? "" : "no copy under the name's bytes";
         }},
        // A folder of the tree that cannot be listed is named in an error line and counted: a run
        // that exits with 0 has taken every photo, and its sources may be deleted.
        {"subfolder-not-readable",
         [&](const fs::path& r) {
             Photo(r / "in" / "ok" / "a.jpg");
             Photo(r / "in" / "tajné" / "b.jpg");
             fs::permissions(r / "in" / "tajné", fs::perms::none);
             fs::permissions(r / "out", fs::perms::all);
             return "--recursive " + Quote(r / "in") + " " + Quote(r / "out") + " --width 32 --height 32";
         },
         "", true, 1, {"Chyba\tSložku \"tajné\" se nepodařilo přečíst, soubory v ní nebyly zpracovány", "s chybou: 1"}, {},
         [](const fs::path& r, const std::string&) -> std::string {
             return fs::exists(r / "out" / "ok" / "a.jpg") ? "" : "the readable folder's photo was not written";
         }},
        {"test-run-over-a-subfolder-not-readable",
         [&](const fs::path& r) {
             Photo(r / "in" / "a.jpg");
             Photo(r / "in" / "tajné" / "b.jpg");
             fs::permissions(r / "in" / "tajné", fs::perms::owner_write);
             return "--test --recursive " + Quote(r / "in");
         },
         "", true, 1, {"Chyba\tSložku \"tajné\" se nepodařilo přečíst", "s chybou: 1"}, {}, nullptr},
        {"folder-path-over-the-system-limit",
         [&](const fs::path& r) {
             Photo(r / "in" / "a.jpg");
             // Made folder by folder from the one above: no call may take the whole path.
             const std::string part(200, 'd'), photo = Slurp(r / "in" / "a.jpg");
             int at = open((r / "in").c_str(), O_RDONLY | O_DIRECTORY);
             for (int i = 0; i < 25 && at >= 0; ++i) {
                 mkdirat(at, part.c_str(), 0755);
                 const int below = openat(at, part.c_str(), O_RDONLY | O_DIRECTORY);
                 close(at);
                 at = below;
             }
             const int file = at >= 0 ? openat(at, "deep.jpg", O_WRONLY | O_CREAT, 0644) : -1;
             if (file >= 0 && write(file, photo.data(), photo.size()) != static_cast<ssize_t>(photo.size())) ADD_FAILURE();
             if (file >= 0) close(file);
             if (at >= 0) close(at);
             return "--recursive " + Quote(r / "in") + " " + Quote(r / "out") + " --width 32 --height 32";
         },
         "", false, 1, {"se nepodařilo přečíst, soubory v ní nebyly zpracovány", "Soubor \"a.jpg\" byl úpěšně zpracován"}, {},
         nullptr},
        // No target is written over another source photo, read or not: the source inside the
        // target with a subfolder of its own name (src/src/a.jpg would go to src/a.jpg), and a
        // prefix giving a photo the name another one has.
        {"source-inside-target-with-its-own-name",
         [&](const fs::path& r) {
             Photo(r / "out" / "src" / "a.jpg", 96, 64);
             Photo(r / "out" / "src" / "src" / "a.jpg", 80, 60);
             Photo(r / "in" / "original.jpg", 96, 64);
             return "--recursive " + Quote(r / "out" / "src") + " " + Quote(r / "out") + " --jobs 2";
         },
         "", false, 1, {"Chyba\tSoubor \"src/a.jpg\" by se uložil přes zdrojový soubor \"a.jpg\", zdrojový soubor se nepřepíše"},
         {"Soubor \"src/a.jpg\" byl"},
         [](const fs::path& r, const std::string&) -> std::string {
             return Slurp(r / "out" / "src" / "a.jpg") == Slurp(r / "in" / "original.jpg") ? "" : "the original src/a.jpg was written over";
         }},
        {"prefix-gives-another-photos-name",
         [&](const fs::path& r) {
             Photo(r / "in" / "a.jpg", 96, 64);
             Photo(r / "in" / "p_a.jpg", 80, 60);
             fs::copy_file(r / "in" / "p_a.jpg", r / "original.jpg");
             return Quote(r / "in") + " " + Quote(r / "in") + " --prefix p_ --jobs 1";
         },
         "", false, 1,
         {"Chyba\tSoubor \"a.jpg\" by se uložil přes zdrojový soubor \"p_a.jpg\", zdrojový soubor se nepřepíše",
          "Soubor \"p_a.jpg\" byl zkopírován bez změny rozměrů", "s chybou: 1"},
         {"Soubor \"a.jpg\" byl"},
         [](const fs::path& r, const std::string&) -> std::string {
             return Slurp(r / "in" / "p_a.jpg") == Slurp(r / "original.jpg") ? "" : "the original p_a.jpg was written over";
         }},
        // A name made only once the photo is read (an output's template) is checked as a prefix is.
        {"output-name-gives-another-photos-name",
         [&](const fs::path& r) {
             Photo(r / "in" / "a.jpg", 96, 64);
             Photo(r / "in" / "a_s.jpg", 80, 60);
             fs::copy_file(r / "in" / "a_s.jpg", r / "original.jpg");
             return Quote(r / "in") + " " + Quote(r / "in") + " --output long-edge=32,name={name}_s --jobs 2";
         },
         "", false, 1,
         {"Chyba\tSoubor \"a.jpg\" by se uložil přes zdrojový soubor \"a_s.jpg\", zdrojový soubor se nepřepíše",
          "Soubor \"a_s.jpg\" byl úpěšně zpracován (32x24)"},
         {"Soubor \"a.jpg\" byl"},
         [](const fs::path& r, const std::string&) -> std::string {
             return Slurp(r / "in" / "a_s.jpg") == Slurp(r / "original.jpg") ? "" : "the original a_s.jpg was written over";
         }},
        // Two outputs that only this photo's own format makes one file: the first keeps it.
        {"two-outputs-of-one-file",
         [&](const fs::path& r) {
             Photo(r / "in.jpg", 96, 64);
             if (std::system(("cwebp -quiet " + Quote(r / "in.jpg") + " -o " + Quote(r / "in" / "a.webp")).c_str()) != 0) return std::string();
             return Quote(r / "in") + " " + Quote(r / "out") + " --format keep --output long-edge=30,format=webp --output long-edge=20";
         },
         "", false, 1,
         {"Soubor \"a.webp\" byl úpěšně zpracován (30x20) jako \"a.webp\"",
          "Chyba\tSoubor \"a.webp\": další výstup by se zapsal do téhož souboru \"a.webp\" jako dřívější, nezapíše se"},
         {},
         [](const fs::path& r, const std::string&) -> std::string {
             return fs::file_size(r / "out" / "a.webp") > 0 ? "" : "the first output is gone";
         }},
        {"test-run-foresees-the-refused-target",
         [&](const fs::path& r) {
             Photo(r / "in" / "a.jpg", 96, 64);
             Photo(r / "in" / "p_a.jpg", 80, 60);
             return "--test " + Quote(r / "in") + " " + Quote(r / "in") + " --prefix p_";
         },
         "", false, 1, {"Chyba\tSoubor \"a.jpg\" by se uložil přes zdrojový soubor \"p_a.jpg\", zdrojový soubor se nepřepíše"}, {},
         nullptr},
        {"target-is-source-keeps-the-names",
         [&](const fs::path& r) {
             Photo(r / "in" / "a.jpg", 96, 64);
             return Quote(r / "in") + " " + Quote(r / "in" / ".") + " --width 32 --height 32";
         },
         "", false, 0, {"Soubor \"a.jpg\" byl úpěšně zpracován (32x21)"}, {}, nullptr},
        // A link in the target tree to a folder is never written through, wherever it leads.
        {"link-to-a-folder-in-the-target",
         [&](const fs::path& r) {
             Photo(r / "in" / "sub" / "a.jpg");
             Photo(r / "in" / "sub" / "deeper" / "b.jpg");
             fs::create_directories(r / "elsewhere");
             fs::create_directory_symlink(r / "elsewhere", r / "out" / "sub");
             return "--recursive " + Quote(r / "in") + " " + Quote(r / "out") + " --jobs 2";
         },
         "", false, 1,
         {"Chyba\tChyba při ukládání souboru \"sub/a.jpg\": složka \"sub\" v cíli je odkaz na jinou složku, do něj se nezapisuje",
          "Chyba\tChyba při ukládání souboru \"sub/deeper/b.jpg\": složka \"sub\" v cíli je odkaz", "s chybou: 2"},
         {},
         [](const fs::path& r, const std::string&) -> std::string {
             return fs::is_empty(r / "elsewhere") ? "" : "a photo was written through the link";
         }},
        // A source the user may no longer read is said to be that, not missing or damaged.
        {"source-not-readable",
         [&](const fs::path& r) {
             Photo(r / "in" / "a.jpg");
             Photo(r / "in" / "b.jpg");
             fs::permissions(r / "in" / "b.jpg", fs::perms::owner_write);
             fs::permissions(r / "out", fs::perms::all);
             return Quote(r / "in") + " " + Quote(r / "out") + " --jobs 2";
         },
         "", true, 1, {"Chyba\tSoubor \"b.jpg\" se nepodařilo přečíst", "s chybou: 1"},
         {"\"b.jpg\" nebyl nalezen", "zpracování souboru \"b.jpg\""}, nullptr},
        {"test-run-over-a-source-not-readable",
         [&](const fs::path& r) {
             Photo(r / "in" / "b.jpg");
             fs::permissions(r / "in" / "b.jpg", fs::perms::owner_write);
             return "--test " + Quote(r / "in");
         },
         "", true, 1, {"Chyba\tSoubor \"b.jpg\" se nepodařilo přečíst"}, {"\"b.jpg\" nebyl nalezen"}, nullptr},
        // Another user's photo: reading it moves its access time, so the times are taken first.
        {"keep-dates-of-another-users-photo",
         [&](const fs::path& r) {
             Photo(r / "in" / "small.jpg", 16, 16);
             Photo(r / "in" / "large.jpg", 900, 600);
             const timespec past[2] = {{981173106, 123456789}, {981086706, 987654321}};  // access, modification
             for (const char* n : {"small.jpg", "large.jpg"}) utimensat(AT_FDCWD, (r / "in" / n).c_str(), past, 0);
             fs::permissions(r / "out", fs::perms::all);
             return "--keep-dates " + Quote(r / "in") + " " + Quote(r / "out") + " --width 320 --height 320 --jobs 2";
         },
         "", true, 0, {"Soubor \"small.jpg\" byl zkopírován", "Soubor \"large.jpg\" byl úpěšně zpracován"}, {"Varování"},
         [](const fs::path& r, const std::string&) -> std::string {
             for (const char* n : {"small.jpg", "large.jpg"}) {
                 struct stat st;
                 if (stat((r / "out" / n).c_str(), &st) != 0) return std::string(n) + " was not written";
                 if (st.st_atim.tv_sec != 981173106 || st.st_atim.tv_nsec != 123456789) return std::string(n) + " has the run's access time";
                 if (st.st_mtim.tv_sec != 981086706 || st.st_mtim.tv_nsec != 987654321) return std::string(n) + " lost its time";
             }
             return "";
         }},
    };
    for (const FileSystemCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path r = root_ / c.name;
        fs::create_directories(r / "in");
        fs::create_directories(r / "out");
        std::string user;
        if (c.unprivileged) {
            const std::optional<std::string> nobody = Unprivileged();
            if (!nobody) {
                std::printf("%s: skipped, user nobody cannot run the program here\n", c.name);
                continue;
            }
            user = *nobody;
        }
        const std::string args = c.make(r);
        // Not a measure of speed: a run that waits on a pipe or reads a device for ever is ended.
        const Result run = Shell(c.shell + "timeout 60 " + user + exe + " " + args + " 2>&1");
        EXPECT_EQ(run.status, c.status) << run.out;
        for (const std::string& s : c.said) EXPECT_NE(run.out.find(s), std::string::npos) << s << "\n" << run.out;
        for (const std::string& s : c.notSaid) EXPECT_EQ(run.out.find(s), std::string::npos) << s << "\n" << run.out;
        if (c.check) {
            EXPECT_EQ(c.check(r, run.out), "") << run.out;
        }
    }
}
