// Each folder builds only on the layers below it: imaging <- imageio <- batch <- cli, app.
// The image layers know no Qt at all, the batch engine no widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    std::string folder;
    std::set<std::string> mayInclude;  // project folders whose headers it may include
    bool mayUseQt;
    bool mayUseWidgets;
};

const std::vector<Layer> kLayers = {
    {"imaging", {"imaging"}, false, false},
    {"imageio", {"imaging", "imageio"}, false, false},
    {"batch", {"imaging", "imageio", "batch"}, true, false},
    {"cli", {"imaging", "imageio", "batch", "cli"}, true, false},
    {"app", {"imaging", "imageio", "batch", "app"}, true, true},
};

const std::set<std::string> kProjectFolders = {"imaging", "imageio", "batch", "cli", "app"};

const std::set<std::string> kWidgetModules = {"QtWidgets", "QtPrintSupport", "QtGui"};

bool IsSource(const fs::path& p) {
    const auto ext = p.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inc";
}

// Widget-side Qt classes that batch/ and cli/ must not reach, by header name.
bool IsWidgetHeader(const std::string& header) {
    const auto slash = header.find('/');
    if (slash != std::string::npos) return kWidgetModules.count(header.substr(0, slash)) > 0;
    static const std::set<std::string> guiClasses = {
        "QWidget", "QApplication", "QGuiApplication", "QMainWindow", "QDialog", "QMessageBox",
        "QImage", "QPixmap", "QPainter", "QPrinter", "QColor", "QIcon", "QFont"};
    return guiClasses.count(header) > 0;
}

std::vector<std::string> Violations(const Layer& layer) {
    std::vector<std::string> found;
    const fs::path root = fs::path(VELORIN_SOURCE_DIR) / layer.folder;
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string header = m[2];
            const std::string where =
                fs::relative(entry.path(), VELORIN_SOURCE_DIR).string() + ":" + std::to_string(number) + " " + header;
            const auto slash = header.find('/');
            const std::string top = slash == std::string::npos ? "" : header.substr(0, slash);
            if (m[1] == "\"" && kProjectFolders.count(top) && !layer.mayInclude.count(top)) {
                found.push_back(where);
            } else if (m[1] == "<" && header.rfind("Q", 0) == 0) {
                if (!layer.mayUseQt || (!layer.mayUseWidgets && IsWidgetHeader(header))) found.push_back(where);
            }
        }
    }
    return found;
}

}  // namespace

TEST(Layering, NoFolderIncludesALayerAboveIt) {
    for (const auto& layer : kLayers) {
        SCOPED_TRACE(layer.folder);
        ASSERT_TRUE(fs::is_directory(fs::path(VELORIN_SOURCE_DIR) / layer.folder));
        const auto found = Violations(layer);
        std::string list;
        for (const auto& v : found) list += "\n  " + v;
        EXPECT_TRUE(found.empty()) << "includes across the layering:" << list;
    }
}

namespace {

// Inside imageio/ each room builds on the ones below it: io/ on nothing, metadata/ on io/ and the
// parameters record it fills, the codecs on io/, metadata/ (JPEG only) and the shared headers at
// the top; the top (ImageIO, the registry with its codec table, the probe) may reach every room.
struct Room {
    std::string folder;
    std::set<std::string> mayInclude;  // rooms, and "" for the shared headers named below
};

const std::vector<Room> kRooms = {
    {"io", {"io"}},
    {"metadata", {"io", "metadata", ""}},
    {"jpeg", {"io", "metadata", "jpeg", ""}},
    {"formats", {"io", "formats", ""}},
};

// The top-level headers a room may include: the record and the helpers every codec shares (the
// quality search is every lossy writer's).
const std::set<std::string> kSharedTopHeaders = {"IOParams.h", "ProgressContext.h", "ImageToWrite.h", "QualitySearch.h"};

std::vector<std::string> RoomViolations(const Room& room) {
    std::vector<std::string> found;
    const fs::path root = fs::path(VELORIN_SOURCE_DIR) / "imageio" / room.folder;
    const std::regex include(R"re(^\s*#\s*include\s*"imageio/([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string header = m[1];
            const auto slash = header.find('/');
            const std::string target = slash == std::string::npos ? "" : header.substr(0, slash);
            const bool allowed = room.mayInclude.count(target) &&
                                 (!target.empty() || kSharedTopHeaders.count(header));
            if (!allowed)
                found.push_back(fs::relative(entry.path(), VELORIN_SOURCE_DIR).string() + ":" + std::to_string(number) +
                                " imageio/" + header);
        }
    }
    return found;
}

}  // namespace

TEST(Layering, ImageioRoomsIncludeOnlyTheRoomsBelowThem) {
    for (const auto& room : kRooms) {
        SCOPED_TRACE(room.folder);
        ASSERT_TRUE(fs::is_directory(fs::path(VELORIN_SOURCE_DIR) / "imageio" / room.folder));
        const auto found = RoomViolations(room);
        std::string list;
        for (const auto& v : found) list += "\n  " + v;
        EXPECT_TRUE(found.empty()) << "includes across imageio's rooms:" << list;
    }
}

namespace {

// Inside batch/ the rooms build upwards: files/ (names as bytes, listing, target folders, whole-file
// writes) on nothing; log/ (messages, the process log and its file) on files/; options/ (run and
// further options, the settings file, presets) on both; photo/ (one photo's way from its source to
// its target) on those; run/ (the runs over many photos) on everything.
const std::vector<std::pair<std::string, std::set<std::string>>> kBatchRooms = {
    {"files", {"files"}},
    {"log", {"files", "log"}},
    {"options", {"files", "log", "options"}},
    {"photo", {"files", "log", "options", "photo"}},
    {"run", {"files", "log", "options", "photo", "run"}},
};

}  // namespace

TEST(Layering, BatchRoomsIncludeOnlyTheRoomsBelowThem) {
    const fs::path batch = fs::path(VELORIN_SOURCE_DIR) / "batch";
    std::set<std::string> rooms;
    for (const auto& [folder, below] : kBatchRooms) rooms.insert(folder);
    const std::regex include(R"re(^\s*#\s*include\s*"batch/([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(batch)) {
        if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
        const std::string where = fs::relative(entry.path(), batch).string();
        const std::string room = where.substr(0, where.find('/'));
        ASSERT_TRUE(rooms.count(room)) << "batch/" << where << " lies in no room";
        const auto& mayInclude =
            std::find_if(kBatchRooms.begin(), kBatchRooms.end(), [&](const auto& r) { return r.first == room; })->second;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string header = m[1];
            const std::string target = header.substr(0, header.find('/'));
            EXPECT_TRUE(mayInclude.count(target)) << "batch/" << where << ":" << number << " includes batch/" << header;
        }
    }
}
