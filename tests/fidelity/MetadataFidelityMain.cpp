// metadata-fidelity SOURCE OUTPUT [--details]: what the photos of OUTPUT kept of the metadata of
// the photos of the same names in SOURCE, per category; exit status 1 when anything outside the
// accepted changes was lost, added or warned about.
#include <cstdio>
#include <cstring>
#include <string>

#include "MetadataFidelity.h"

using namespace velorin::fidelity;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: metadata-fidelity SOURCE OUTPUT [--details]\n");
        return 2;
    }
    const bool details = argc > 3 && std::strcmp(argv[3], "--details") == 0;
    const auto sources = ReadFolder(argv[1]);
    const auto outputs = ReadFolder(argv[2]);
    std::map<std::string, TFigures> sum;
    int faults = 0;
    for (const auto& [name, source] : sources) {
        const auto out = outputs.find(name);
        if (out == outputs.end()) continue;
        const TFileReport r = Compare(source, out->second);
        for (const auto& [category, f] : r.figures) {
            sum[category].total += f.total;
            sum[category].kept += f.kept;
        }
        faults += static_cast<int>(r.lost.size() + r.added.size() + r.newWarnings.size());
        if (!details) continue;
        for (const std::string& s : r.lost) std::printf("%s: lost %s\n", name.c_str(), s.c_str());
        for (const std::string& s : r.added) std::printf("%s: added %s\n", name.c_str(), s.c_str());
        for (const std::string& s : r.newWarnings) std::printf("%s: new warning %s\n", name.c_str(), s.c_str());
    }
    std::printf("%s", FormatFigures(sum).c_str());
    std::printf("values lost, added or warned about outside the accepted changes: %d\n", faults);
    return faults ? 1 : 0;
}
