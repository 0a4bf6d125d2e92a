#include "MetadataFidelity.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

namespace velorin::fidelity {

namespace {

std::string Shell(const std::string& cmd)
{
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof(buf), p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A change the output is allowed to make, with the reason it is allowed.
struct TAccepted {
    const char* group0;  // "*" for any
    const char* group1;  // "*" for any
    const char* tag;     // "*" for any
    bool changed;        // the value may differ
    bool added;          // the value may appear although the source lacks it
    bool dropped;        // the value may be gone
};

// The short list of accepted changes. Everything else must come out as it went in.
const TAccepted kAccepted[] = {
    // The resolution is written in dots per inch from the image's DPI members, so a source in
    // centimetres, or one without resolution, comes out with its inch figures; the three tags are
    // required in IFD0.
    {"EXIF", "IFD0", "XResolution", true, true, false},
    {"EXIF", "IFD0", "YResolution", true, true, false},
    {"EXIF", "IFD0", "ResolutionUnit", true, true, false},
    // The Photoshop resolution resource gets the same figures as the rest of the file.
    {"Photoshop", "Photoshop", "XResolution", true, false, false},
    {"Photoshop", "Photoshop", "YResolution", true, false, false},
    // Positions in the file, which exiftool prints counted from the file's start: the blocks they
    // point into keep their contents but stand elsewhere in the rebuilt file.
    {"EXIF", "IFD1", "ThumbnailOffset", true, false, false},
    {"EXIF", "IFD1", "StripOffsets", true, false, false},
    {"MakerNotes", "*", "PreviewImageStart", true, false, false},
    // The multi-picture index points at pictures stored after the source's JPEG stream, which a
    // saved photo does not carry: the index goes with them rather than announce what is not there.
    {"MPF", "*", "*", false, false, true},
    // The Adobe segment says how the JPEG data is coded; the writer writes its own where the
    // colour space needs one.
    {"APP14", "Adobe", "*", true, true, true},
};

bool Matches(const char* pattern, const std::string& s) { return std::string(pattern) == "*" || s == pattern; }

const TAccepted* FindAccepted(const TValue& v)
{
    for (const TAccepted& a : kAccepted)
        if (Matches(a.group0, v.group0) && Matches(a.group1, v.group1) && Matches(a.tag, v.tag)) return &a;
    return nullptr;
}

bool SameValue(const std::string& a, const std::string& b)
{
    if (a == b) return true;
    // Numbers printed from a rational written as another fraction of the same value.
    char* endA;
    char* endB;
    const double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
    if (endA == a.c_str() || endB == b.c_str() || *endA || *endB) return false;
    return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x));
}

// "G0:G1:Tag#n": the n-th value of that name in that group, so duplicates pair up in file order.
std::map<std::string, const TValue*> Keyed(const TFileValues& f)
{
    std::map<std::string, const TValue*> keyed;
    std::map<std::string, int> seen;
    for (const TValue& v : f.values) {
        const std::string base = v.group0 + ":" + v.group1 + ":" + v.tag;
        keyed[base + "#" + std::to_string(seen[base]++)] = &v;
    }
    return keyed;
}

}  // namespace

std::map<std::string, TFileValues> ReadFolder(const std::string& folder)
{
    std::map<std::string, TFileValues> files;
    // -F: maker notes as a reader recovers them, from the base their positions really count from
    // where software moved a note without fixing them (the writer fixes such positions).
    std::istringstream in(Shell("exiftool -F -a -u -s -G0:1 -all -validate -warning -error -ext jpg '" + folder + "' 2>&1"));
    std::string line;
    TFileValues* current = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind("======== ", 0) == 0) {
            std::string name = line.substr(9);
            name = name.substr(name.find_last_of('/') + 1);
            current = &files[name];
            continue;
        }
        const size_t close = line.find(']'), colon = line.find(" : ");
        if (!current || line.empty() || line[0] != '[' || close == std::string::npos || colon == std::string::npos)
            continue;
        const std::string group = line.substr(1, close - 1);
        TValue v;
        const size_t sep = group.find(':');
        v.group0 = group.substr(0, sep);
        v.group1 = sep == std::string::npos ? v.group0 : group.substr(sep + 1);
        v.tag = Trim(line.substr(close + 1, colon - close - 1));
        v.value = line.substr(colon + 3);
        if (v.group0 == "ExifTool" && (v.tag == "Warning" || v.tag == "Error")) current->warnings.push_back(v.value);
        else current->values.push_back(v);
    }
    return files;
}

std::string Category(const TValue& v)
{
    const std::string& g = v.group0;
    if (g == "File") return v.tag == "Comment" ? "comment" : "";
    if (g == "Composite" || g == "ExifTool" || g == "System" || g == "JFIF") return "";
    if (g == "EXIF" || g == "PrintIM") return "EXIF";
    if (g == "MakerNotes") return "maker notes";
    if (g == "IPTC" || g == "Photoshop") return "IPTC";
    if (g == "XMP") return "XMP";
    if (g == "ICC_Profile") return "ICC";
    return "other segments";
}

const std::vector<std::string>& Categories()
{
    static const std::vector<std::string> names = {"EXIF", "maker notes", "IPTC", "XMP", "ICC", "comment",
                                                   "other segments"};
    return names;
}

TFileReport Compare(const TFileValues& source, const TFileValues& output)
{
    TFileReport r;
    const auto before = Keyed(source), after = Keyed(output);
    for (const auto& [key, v] : before) {
        const std::string category = Category(*v);
        if (category.empty()) continue;
        TFigures& f = r.figures[category];
        ++f.total;
        const auto it = after.find(key);
        const TAccepted* accepted = FindAccepted(*v);
        if ((it != after.end() && (SameValue(v->value, it->second->value) || (accepted && accepted->changed))) ||
            (it == after.end() && accepted && accepted->dropped)) {
            ++f.kept;
            continue;
        }
        r.lost.push_back(key + " = " + v->value + (it == after.end() ? " (gone)" : " -> " + it->second->value));
    }
    for (const auto& [key, v] : after) {
        if (Category(*v).empty() || before.count(key)) continue;
        const TAccepted* accepted = FindAccepted(*v);
        if (!accepted || !accepted->added) r.added.push_back(key + " = " + v->value);
    }
    // -validate repeats exiftool's own warnings: each text counts once.
    const std::set<std::string> had(source.warnings.begin(), source.warnings.end());
    for (const std::string& w : std::set<std::string>(output.warnings.begin(), output.warnings.end()))
        if (!had.count(w)) r.newWarnings.push_back(w);
    return r;
}

std::string FormatFigures(const std::map<std::string, TFigures>& sum)
{
    std::ostringstream out;
    for (const std::string& c : Categories()) {
        const auto it = sum.find(c);
        if (it == sum.end() || it->second.total == 0) continue;
        char line[128];
        std::snprintf(line, sizeof(line), "%-16s %6d / %-6d %6.1f %%\n", c.c_str(), it->second.kept, it->second.total,
                      100.0 * it->second.kept / it->second.total);
        out << line;
    }
    return out.str();
}

}  // namespace velorin::fidelity
