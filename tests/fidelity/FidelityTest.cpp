// Every real photo through the batch run (48 x 48) and through a plain load and save: exiftool
// must find every metadata value of the source again, apart from the accepted changes listed in
// MetadataFidelity.cpp, nothing added, and no warning the source did not have.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "MetadataFidelity.h"
#include "imageio/ImageIO.h"

using namespace velorin;
using namespace velorin::fidelity;
namespace fs = std::filesystem;

namespace {

class MetadataFidelity : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures_ = VELORIN_FIXTURES;
        if (!fs::exists(fixtures_) || std::system("command -v exiftool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "fixtures or exiftool missing";
        root_ = fs::temp_directory_path() / ("velorin-fidelity-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override
    {
        if (!root_.empty()) fs::remove_all(root_);
    }

    // Compares every output with its source; returns the summed figures.
    std::map<std::string, TFigures> Check(const fs::path& outputs)
    {
        const auto sources = ReadFolder(fixtures_.string());
        const auto results = ReadFolder(outputs.string());
        std::map<std::string, TFigures> sum;
        for (const auto& [name, source] : sources) {
            const auto out = results.find(name);
            if (out == results.end()) {
                ADD_FAILURE() << name << " was not written";
                continue;
            }
            const TFileReport r = Compare(source, out->second);
            for (const auto& [category, f] : r.figures) {
                sum[category].total += f.total;
                sum[category].kept += f.kept;
            }
            for (const std::string& s : r.lost) ADD_FAILURE() << name << ": lost " << s;
            for (const std::string& s : r.added) ADD_FAILURE() << name << ": added " << s;
            for (const std::string& s : r.newWarnings) ADD_FAILURE() << name << ": new warning " << s;
        }
        return sum;
    }

    fs::path fixtures_, root_;
};

TEST_F(MetadataFidelity, BatchRunAt48x48KeepsEveryValue)
{
    const fs::path out = root_ / "batch";
    fs::create_directories(out);
    const std::string cmd = std::string(VELORIN_BATCH_EXE) + " --width 48 --height 48 '" + fixtures_.string() +
                            "' '" + out.string() + "' >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::cout << FormatFigures(Check(out));
}

TEST_F(MetadataFidelity, LoadAndSaveKeepsEveryValue)
{
    // Photos small enough for the batch run to copy them are rebuilt here too.
    const fs::path out = root_ / "saved";
    fs::create_directories(out);
    for (const auto& entry : fs::directory_iterator(fixtures_)) {
        if (entry.path().extension() != ".jpg") continue;
        TImageIO io;
        io.LoadFile(entry.path().string());
        ASSERT_FALSE(io.Aborted()) << entry.path();
        io.SaveFile((out / entry.path().filename()).string());
        ASSERT_FALSE(io.Aborted()) << entry.path();
    }
    std::cout << FormatFigures(Check(out));

    // Saved once more, a saved photo still holds everything: what a save writes reads back as it was.
    const fs::path again = root_ / "saved-again";
    fs::create_directories(again);
    for (const auto& entry : fs::directory_iterator(out)) {
        TImageIO io;
        io.LoadFile(entry.path().string());
        ASSERT_FALSE(io.Aborted()) << entry.path();
        io.SaveFile((again / entry.path().filename()).string());
        ASSERT_FALSE(io.Aborted()) << entry.path();
    }
    Check(again);
}

}  // namespace
