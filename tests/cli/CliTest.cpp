#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/FileBytes.h"

namespace fs = std::filesystem;
using velorin::test::Slurp;

namespace {

struct BatchResult {
    int status;
    std::string out;
};

BatchResult Batch(const std::string& args)
{
    BatchResult r{-1, {}};
    FILE* p = popen((std::string(VELORIN_BATCH_EXE) + " " + args + " 2>/dev/null").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) r.out.append(buf, n);
    int s = pclose(p);
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return r;
}

std::string WithoutTimes(const std::string& log)
{
    std::string out;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const size_t tab = log.find('\t', start);
        out += log.substr(tab < end ? tab + 1 : start, end - (tab < end ? tab + 1 : start)) + "\n";
        start = end + 1;
    }
    return out;
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("velorin-cli-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "src");
        const fs::path fixtures(VELORIN_FIXTURES);
        for (const char* name : {"photo-3264x2448-sony-h9.jpg", "photo-3296x2472-fujifilm-f40fd.jpg"})
            if (fs::exists(fixtures / name)) fs::copy_file(fixtures / name, root_ / "src" / name);
        for (const char* name : {"iptc-rich.jpg", "gray-jfif-com.jpg", "cmyk-adobe.jpg", "xmp-iptc-icc-exif-mm.jpg"})
            fs::copy_file(fs::path(VELORIN_TEST_DATA) / name, root_ / "src" / name);
        std::ofstream(root_ / "src" / "Broken.JPG") << "not a picture";
    }
    void TearDown() override { fs::remove_all(root_); }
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
    EXPECT_NE(r.out.find("Info\tSoubor \"cmyk-adobe.jpg\" byl úpěšně zpracován (150x150)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Info\tSoubor \"iptc-rich.jpg\" byl zkopírován bez změny rozměrů"), std::string::npos);
    EXPECT_TRUE(fs::exists(root_ / "out" / "xmp-iptc-icc-exif-mm.jpg"));
    EXPECT_FALSE(fs::exists(root_ / "out" / "Broken.JPG"));
    EXPECT_EQ(Slurp(root_ / "out" / "iptc-rich.jpg"), Slurp(root_ / "src" / "iptc-rich.jpg"));
    const std::string log = Slurp(root_ / "run.log");
    EXPECT_EQ(log.rfind("V\xc3\xbdpis procesu\r\n", 0), 0u);
    EXPECT_NE(log.find("Počet chyb:  1\r\n"), std::string::npos);
}

TEST_F(CommandLine, ParallelJobsGiveIdenticalFilesAndLines)
{
    fs::create_directories(root_ / "one");
    fs::create_directories(root_ / "two");
    const BatchResult a = Batch(P("src") + " " + P("one") + " --jobs 1 --width 320 --height 240 --prefix s_");
    const BatchResult b = Batch(P("src") + " " + P("two") + " --jobs 2 --width 320 --height 240 --prefix s_");
    EXPECT_EQ(WithoutTimes(a.out), WithoutTimes(b.out));
    EXPECT_EQ(a.status, b.status);
    int files = 0;
    for (const auto& e : fs::directory_iterator(root_ / "one")) {
        ++files;
        EXPECT_EQ(Slurp(e.path()), Slurp(root_ / "two" / e.path().filename())) << e.path();
    }
    EXPECT_GE(files, 4);
}

TEST_F(CommandLine, TestRunAndBadArguments)
{
    const BatchResult t = Batch("--test " + P("src") + " --mask '*.JPG'");
    EXPECT_NE(t.out.find("Zahájen proces testování obrázků"), std::string::npos);
    EXPECT_NE(t.out.find("Soubor \"cmyk-adobe.jpg\" má menší rozměry než jsou zadané, 256x256 bodů"), std::string::npos);
    struct Case { const char* args; int status; } cases[] = {
        {"--width 5 a b", 2}, {"--quality 101 a b", 2}, {"--method fancy a b", 2}, {"onlyone", 2},
        {"--bogus a b", 2}, {"/nonexistent/src /tmp", 2}};
    for (auto c : cases) EXPECT_EQ(Batch(c.args).status, c.status) << c.args;
    EXPECT_EQ(Batch("--help").status, 0);
}
