// Every real photo with EXIF, loaded and saved: exiftool must read the same values for the tags the
// block keeps, the same maker-note tags for the layouts the program knows, a valid thumbnail, and
// give no warning the source did not already give.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "imageio/ImageIO.h"
#include "support/Shell.h"

using namespace velorin;
namespace fs = std::filesystem;

namespace {

using velorin::test::Shell;

// "Group:Tag" -> printed value, one per line of exiftool's -s -G1 output ("[Group] Tag : value").
std::map<std::string, std::string> Tags(const std::string& file)
{
    std::map<std::string, std::string> tags;
    std::istringstream in(Shell("exiftool -a -u -s -G1 -f '" + file + "' 2>/dev/null"));
    std::string line;
    while (std::getline(in, line)) {
        const size_t close = line.find(']'), colon = line.find(" : ");
        if (line.empty() || line[0] != '[' || close == std::string::npos || colon == std::string::npos) continue;
        std::string group = line.substr(1, close - 1);
        std::string name = line.substr(close + 1, colon - close - 1);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        tags[group + ":" + name] = line.substr(colon + 3);
    }
    return tags;
}

// Tags of the three tables, as exiftool names them.
const std::set<std::string> kKept = {
    "ImageDescription", "Make", "Model", "Orientation", "XResolution", "YResolution", "ResolutionUnit", "Software",
    "ModifyDate", "Artist", "WhitePoint", "PrimaryChromaticities", "YCbCrCoefficients", "YCbCrPositioning",
    "ReferenceBlackWhite", "Rating", "Copyright", "XPTitle", "XPComment", "XPAuthor", "XPKeywords", "XPSubject",
    "ExposureTime", "FNumber", "ExposureProgram", "ISO", "ExifVersion", "DateTimeOriginal", "CreateDate",
    "CompressedBitsPerPixel", "ShutterSpeedValue", "ApertureValue", "BrightnessValue", "ExposureCompensation",
    "MaxApertureValue", "SubjectDistance", "MeteringMode", "LightSource", "Flash", "FocalLength", "SubSecTime",
    "SubSecTimeOriginal", "SubSecTimeDigitized", "FlashpixVersion", "ColorSpace", "ExifImageWidth",
    "ExifImageHeight", "RelatedSoundFile", "FocalPlaneXResolution", "FocalPlaneYResolution",
    "FocalPlaneResolutionUnit", "ExposureIndex", "SensingMethod", "FileSource", "SceneType", "ExposureMode",
    "WhiteBalance", "DigitalZoomRatio", "FocalLengthIn35mmFormat", "SceneCaptureType", "GainControl", "Contrast",
    "Saturation", "Sharpness", "SubjectDistanceRange", "ImageUniqueID", "GPSVersionID", "GPSLatitudeRef",
    "GPSLatitude", "GPSLongitudeRef", "GPSLongitude", "GPSAltitudeRef", "GPSAltitude", "GPSTimeStamp",
    "GPSSatellites", "GPSStatus", "GPSMeasureMode", "GPSDOP", "GPSSpeedRef", "GPSSpeed", "GPSTrackRef", "GPSTrack",
    "GPSImgDirectionRef", "GPSImgDirection", "GPSMapDatum", "GPSDestLatitudeRef", "GPSDestLatitude",
    "GPSDestLongitudeRef", "GPSDestLongitude", "GPSDestBearingRef", "GPSDestBearing", "GPSDestDistanceRef",
    "GPSDestDistance", "GPSDateStamp"};

// Maker-note groups of the layouts in the table, and the files that carry them.
const std::map<std::string, std::string> kLayoutFiles = {
    {"makernote-sony-cam.jpg", "Sony"},        {"makernote-sony-dsc.jpg", "Sony"},
    {"makernote-nikon3.jpg", "Nikon"},         {"photo-4288x2848-nikon-d90.jpg", "Nikon"},
    {"makernote-casio-qvc.jpg", "Casio"},      {"makernote-epson.jpg", "Olympus"},
    {"makernote-nikon1.jpg", "Nikon"},         {"makernote-panasonic.jpg", "Panasonic"},
    {"makernote-fujifilm.jpg", "FujiFilm"},    {"makernote-fujifilm-exif-mm.jpg", "FujiFilm"},
    {"photo-3264x2448-sony-h9.jpg", "Sony"},   {"photo-3296x2472-fujifilm-f40fd.jpg", "FujiFilm"},
    {"progressive-makernote-panasonic.jpg", "Panasonic"}};

// Values that are positions, or that exiftool derives from data outside the maker note's first IFD.
bool Positional(const std::string& tag)
{
    for (const char* word : {"Start", "Offset", "Length", "PreviewImage", "ThumbnailImage", "Warning"})
        if (tag.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(ExifFixtures, LoadAndSaveKeepWhatExiftoolReads)
{
    const fs::path fixtures(VELORIN_FIXTURES);
    if (!fs::exists(fixtures) || Shell("command -v exiftool").empty()) GTEST_SKIP() << "fixtures or exiftool missing";
    const fs::path dir = fs::temp_directory_path() / ("velorin-exiftool-" + std::to_string(getpid()));
    fs::create_directories(dir);
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(fixtures)) {
        if (entry.path().extension() != ".jpg") continue;
        const std::string name = entry.path().filename().string();
        TImageIO io;
        io.LoadFile(entry.path().string());
        if (io.Aborted() || !io.IOParams().HasExifData) continue;
        const std::string out = (dir / name).string();
        io.SaveFile(out);
        ASSERT_FALSE(io.Aborted()) << name;
        ++checked;

        const auto before = Tags(entry.path().string()), after = Tags(out);
        const auto layout = kLayoutFiles.find(name);
        for (const auto& [key, value] : before) {
            const std::string group = key.substr(0, key.find(':')), tag = key.substr(key.find(':') + 1);
            const bool table = (group == "IFD0" || group == "ExifIFD" || group == "GPS") && kKept.count(tag);
            const bool note = layout != kLayoutFiles.end() && group == layout->second && !Positional(tag);
            if (!table && !note) continue;
            // Empty texts are not written; x/0 rationals are read as x/1.
            if (value.empty() || value == "-" || value == "undef" || value == "inf" || value == "-inf") continue;
            const auto it = after.find(key);
            if (it == after.end()) {
                ADD_FAILURE() << name << ": " << key << " is lost (was " << value << ")";
                continue;
            }
            // Rationals are written back as the nearest small fraction: compare as numbers when both are.
            char* endA;
            char* endB;
            const double a = std::strtod(value.c_str(), &endA), b = std::strtod(it->second.c_str(), &endB);
            if (*endA == 0 && *endB == 0 && endA != value.c_str()) EXPECT_NEAR(a, b, 1e-6 * std::max(1.0, std::abs(a))) << name << " " << key;
            else EXPECT_EQ(it->second, value) << name << " " << key;
        }
        const auto warning = after.find("ExifTool:Warning");
        if (warning != after.end()) {
            const auto was = before.find("ExifTool:Warning");
            EXPECT_TRUE(was != before.end() && was->second == warning->second) << name << ": " << warning->second;
        }
        auto validThumbnail = [](const std::string& file) {
            return std::system(("exiftool -b -ThumbnailImage '" + file + "' | djpeg >/dev/null 2>&1").c_str()) == 0;
        };
        if (!Shell("command -v djpeg").empty() && validThumbnail(entry.path().string())) {
            EXPECT_TRUE(validThumbnail(out)) << name << ": thumbnail is not a valid JPEG";
        }
    }
    EXPECT_GT(checked, 20);
    fs::remove_all(dir);
}
