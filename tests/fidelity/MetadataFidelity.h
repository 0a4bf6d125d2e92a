#pragma once
// What a tool keeps of a photo's metadata, as exiftool reads it: every value of the source, per
// category, found again unchanged in the output (or changed in an accepted way), nothing added,
// no warning the source did not have.
#include <map>
#include <string>
#include <vector>

namespace velorin::fidelity {

// One value as exiftool prints it: "Family0:Family1:Tag" plus its occurrence, and the printed value.
struct TValue {
    std::string group0, group1, tag, value;
};

struct TFileValues {
    std::vector<TValue> values;
    std::vector<std::string> warnings;  // exiftool's own and -validate's
};

// exiftool over every file of a folder at once: file name -> its values.
std::map<std::string, TFileValues> ReadFolder(const std::string& folder);

// The category a value counts in ("EXIF", "maker notes", "IPTC", "XMP", "ICC", "comment",
// "other segments"), or empty when it is not metadata of the photo (file system, JFIF header,
// values exiftool computes).
std::string Category(const TValue& v);

struct TFigures {
    int total = 0;
    int kept = 0;
};

struct TFileReport {
    std::map<std::string, TFigures> figures;  // per category
    std::vector<std::string> lost;            // gone or changed, outside the accepted list
    std::vector<std::string> added;           // in the output only, outside the accepted list
    std::vector<std::string> newWarnings;
};

TFileReport Compare(const TFileValues& source, const TFileValues& output);

// The categories in report order.
const std::vector<std::string>& Categories();

// "category  kept / total  percent" lines for the sum of reports.
std::string FormatFigures(const std::map<std::string, TFigures>& sum);

}  // namespace velorin::fidelity
