// velorin-batch --auto-orient as exiftool reads its files: upright tags in EXIF and XMP, the
// pixel dimensions and the EXIF thumbnail turned with the picture, nothing for -validate to warn of.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <QString>

#include "support/Shell.h"
#include "support/TestJpeg.h"

namespace fs = std::filesystem;
using velorin::test::Quoted;
using velorin::test::Shell;

namespace {

// exiftool's verdict on a file: its count of warnings and each warning.
std::string Warnings(const std::string& file) { return Shell("exiftool -validate -warning -a -s " + file + " 2>&1"); }

const char* const kXmp =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description rdf:about=\"\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\">"
    "<tiff:Orientation>6</tiff:Orientation><tiff:Make>Velo</tiff:Make></rdf:Description></rdf:RDF></x:xmpmeta>";

}  // namespace

TEST(AutoOrientCommandLine, ExiftoolReadsTheTurnedFilesAsUpright)
{
    if (std::system("command -v exiftool >/dev/null 2>&1") != 0) GTEST_SKIP() << "exiftool missing";
    const fs::path root = fs::temp_directory_path() / ("velorin-orient-cli-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "src");
    velorin::TImageBuffer upright;
    velorin::test::MakeUprightPicture(upright, 96, 64);
    velorin::test::MakeOrientedJpeg(QString::fromStdString((root / "src" / "sideways.jpg").string()), upright, 6, true, kXmp);
    const std::string exe = VELORIN_BATCH_EXE;
    struct Case {
        const char* size;
        const char* line;       // the file's log line
        const char* picture;    // exiftool's ImageSize, as numbers
    } cases[] = {
        {"--width 200 --height 200", "Soubor \"sideways.jpg\" byl bez změny rozměrů bezeztrátově otočen podle EXIF (96x64)", "96 64"},
        {"--width 48 --height 48", "Soubor \"sideways.jpg\" byl úpěšně zpracován (48x32)", "48 32"},
    };
    for (const Case& c : cases) {
        fs::remove_all(root / "out");
        fs::create_directories(root / "out");
        int status = -1;
        const std::string log =
            Shell(exe + " --auto-orient " + c.size + " " + Quoted(root / "src") + " " + Quoted(root / "out") + " 2>/dev/null", &status);
        EXPECT_EQ(status, 0) << log;
        EXPECT_NE(log.find("Vybraná volba Narovnat podle EXIF"), std::string::npos) << log;
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        const std::string file = Quoted(root / "out" / "sideways.jpg");
        const std::string tags =
            Shell("exiftool -n -s -s -s -EXIF:Orientation -XMP-tiff:Orientation -XMP-tiff:Make -ExifImageWidth "
                  "-ExifImageHeight -ImageSize " + file);
        std::string expected = "1\n1\nVelo\n96\n64\n";
        expected.append(c.picture).push_back('\n');
        EXPECT_EQ(tags, expected) << c.size;
        // The thumbnail is stored upright: a quarter of the upright picture, 24 x 16.
        EXPECT_EQ(Shell("exiftool -b -ThumbnailImage " + file + " | exiftool -s -s -s -ImageSize -"), "24x16\n") << c.size;
        // No warning the source did not have.
        EXPECT_EQ(Warnings(file), Warnings(Quoted(root / "src" / "sideways.jpg"))) << c.size;
    }
    fs::remove_all(root);
}
