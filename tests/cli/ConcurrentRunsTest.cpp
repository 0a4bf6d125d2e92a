// Runs that work at the same time: the jobs of one run, and two runs writing into one folder,
// give the files and the log of a run of one job.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QString>

#include "BatchProcess.h"
#include "LogText.h"
#include "support/FileBytes.h"
#include "support/TestJpeg.h"

namespace fs = std::filesystem;
using velorin::test::MakeJpeg;
using velorin::test::BatchProcess;
using velorin::test::Slurp;
using velorin::test::WithoutTimes;

namespace {

int RunBatch(const std::vector<std::string>& args, const fs::path& out) { return BatchProcess(args, out).Wait(); }

class ConcurrentRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("velorin-concurrent-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path Folder(const std::string& name) const
    {
        fs::create_directories(root_ / name);
        return root_ / name;
    }
    void Jpeg(const fs::path& path, int w, int h) const { MakeJpeg(QString::fromStdString(path.string()), w, h); }
    // Every file of `a` has an equal twin in `b`, and `b` has no others.
    static void ExpectSameFiles(const fs::path& a, const fs::path& b)
    {
        int count = 0;
        for (const auto& e : fs::directory_iterator(a)) {
            ++count;
            EXPECT_TRUE(Slurp(e.path()) == Slurp(b / e.path().filename())) << e.path();
        }
        EXPECT_EQ(count, std::distance(fs::directory_iterator(b), fs::directory_iterator())) << b;
    }
    fs::path root_;
};

}  // namespace

TEST_F(ConcurrentRuns, ATargetThatIsAnotherSourceIsRefusedWithAnyNumberOfJobs)
{
    // Source folder is the target folder: a.jpg would be written as N_a.jpg, the original of the
    // run's second photo, and is refused; N_a.jpg goes on to N_N_a.jpg.
    const fs::path seed = Folder("seed");
    Jpeg(seed / "a.jpg", 4000, 3000);
    Jpeg(seed / "N_a.jpg", 3000, 2000);
    std::string logs[2];
    const char* jobs[2] = {"1", "4"};
    for (int k = 0; k < 2; ++k) {
        const fs::path folder = Folder(std::string("jobs") + jobs[k]);
        fs::copy(seed, folder);
        const fs::path log = root_ / (std::string("jobs") + jobs[k] + ".log");
        EXPECT_EQ(RunBatch({folder.string(), folder.string(), "--prefix", "N_", "--jobs", jobs[k]}, log), 1);
        logs[k] = WithoutTimes(Slurp(log));
    }
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_NE(logs[0].find("Soubor \"a.jpg\" by se uložil přes zdrojový soubor \"N_a.jpg\", zdrojový soubor se nepřepíše"),
              std::string::npos) << logs[0];
    ExpectSameFiles(root_ / "jobs1", root_ / "jobs4");
    EXPECT_TRUE(Slurp(root_ / "jobs4" / "N_a.jpg") == Slurp(seed / "N_a.jpg"));
    EXPECT_TRUE(fs::exists(root_ / "jobs4" / "N_N_a.jpg"));
}

TEST_F(ConcurrentRuns, RunsWritingIntoOneFolderKeepEachOthersTemporaryFiles)
{
    // While one run writes large photos, other runs start in the same folder again and again, each
    // clearing leftovers of killed runs first; not one photo of the first run may go missing.
    const fs::path big = Folder("big"), small = Folder("small"), shared = Folder("shared"), alone = Folder("alone");
    for (int i = 0; i < 6; ++i) Jpeg(big / ("p" + std::to_string(i) + ".jpg"), 2600, 1900);
    Jpeg(small / "s.jpg", 64, 48);
    const std::vector<std::string> options = {"--width", "2400", "--height", "1800", "--prefix", "a_", "--jobs", "2"};

    std::vector<std::string> args{big.string(), shared.string()};
    args.insert(args.end(), options.begin(), options.end());
    BatchProcess writer(args, root_ / "writer.log");
    int others = 0;
    while (writer.Running()) {
        EXPECT_EQ(RunBatch({small.string(), shared.string(), "--prefix", "b_", "--jobs", "1"}, root_ / "other.log"), 0)
            << Slurp(root_ / "other.log");
        ++others;
    }
    EXPECT_EQ(writer.Wait(), 0) << Slurp(root_ / "writer.log");
    EXPECT_GT(others, 0);
    EXPECT_TRUE(fs::exists(shared / "b_s.jpg"));
    fs::remove(shared / "b_s.jpg");

    args = {big.string(), alone.string()};
    args.insert(args.end(), options.begin(), options.end());
    args.back() = "1";
    EXPECT_EQ(RunBatch(args, root_ / "alone.log"), 0);
    EXPECT_EQ(WithoutTimes(Slurp(root_ / "writer.log")), WithoutTimes(Slurp(root_ / "alone.log")));
    ExpectSameFiles(alone, shared);
}

TEST_F(ConcurrentRuns, ARunEndedByAnErrorLeavesTheFilesOfOneJob)
{
    // b.jpg's target may not be replaced, which ends the run after its line. The jobs meanwhile
    // finish the small photos after it while the large a.jpg goes on; they must not take their
    // targets' places, as one job would never have begun them. Root may replace any file, so the
    // runs go as user nobody.
    std::string nobody;
    if (geteuid() == 0) {
        nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        if (std::system((nobody + "test -x '" VELORIN_BATCH_EXE "' 2>/dev/null").c_str()) != 0)
            GTEST_SKIP() << "user nobody cannot run the program here";
    }
    const fs::path seed = Folder("seed");
    Jpeg(seed / "a.jpg", 3000, 2000);
    for (const char* name : {"b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg"}) Jpeg(seed / name, 120, 90);
    std::string logs[2];
    const char* jobs[2] = {"1", "4"};
    for (int k = 0; k < 2; ++k) {
        const fs::path out = Folder(std::string("jobs") + jobs[k]);
        std::ofstream(out / "b.jpg") << "old";
        fs::permissions(out / "b.jpg", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(out, fs::perms::all);
        const fs::path log = root_ / (std::string("jobs") + jobs[k] + ".log");
        const std::string command = nobody + "'" VELORIN_BATCH_EXE "' '" + seed.string() + "' '" + out.string() +
                                    "' --width 64 --height 48 --jobs " + jobs[k] + " >'" + log.string() + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << Slurp(log);
        logs[k] = WithoutTimes(Slurp(log));
    }
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_NE(logs[1].find("Chyba při ukládání souboru \"b.jpg\""), std::string::npos) << logs[1];
    ExpectSameFiles(root_ / "jobs1", root_ / "jobs4");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(root_ / "jobs4")) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

TEST_F(ConcurrentRuns, SeveralOutputsAreRenamedInTheListsOrder)
{
    // Each photo writes two outputs, the second into a subfolder. In the ended run b.jpg's second
    // target may not be replaced: the run ends after b.jpg's first output and its lines, and the
    // outputs the jobs meanwhile made of the small photos after it must not take their places.
    std::string nobody;
    if (geteuid() == 0) {
        nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        if (std::system((nobody + "test -x '" VELORIN_BATCH_EXE "' 2>/dev/null").c_str()) != 0)
            GTEST_SKIP() << "user nobody cannot run the program here";
    }
    const fs::path seed = Folder("seed");
    Jpeg(seed / "a.jpg", 3000, 2000);
    for (const char* name : {"b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg"}) Jpeg(seed / name, 120, 90);
    struct Case {
        const char* what;
        bool ended;
        std::vector<std::string> left;
    } cases[] = {
        {"a whole run", false, {"a_web.jpg", "b_web.jpg", "c_web.jpg", "d_web.jpg", "e_web.jpg", "f_web.jpg", "g_web.jpg", "thumbs",
                                "thumbs/a.jpg", "thumbs/b.jpg", "thumbs/c.jpg", "thumbs/d.jpg", "thumbs/e.jpg", "thumbs/f.jpg",
                                "thumbs/g.jpg"}},
        {"ended by b.jpg's second output", true, {"a_web.jpg", "b_web.jpg", "thumbs", "thumbs/a.jpg", "thumbs/b.jpg"}},
    };
    for (const Case& c : cases) {
        std::string logs[2];
        std::vector<std::string> left[2];
        const char* jobs[2] = {"1", "4"};
        for (int k = 0; k < 2; ++k) {
            const fs::path out = root_ / (std::string(c.ended ? "ended" : "whole") + jobs[k]);
            fs::create_directories(out / "thumbs");
            if (c.ended) {
                std::ofstream(out / "thumbs" / "b.jpg") << "old";
                fs::permissions(out / "thumbs" / "b.jpg", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            }
            fs::permissions(out, fs::perms::all);
            fs::permissions(out / "thumbs", fs::perms::all);
            const fs::path log = root_ / (std::string(c.ended ? "ended" : "whole") + jobs[k] + ".log");
            const std::string command = nobody + "'" VELORIN_BATCH_EXE "' '" + seed.string() + "' '" + out.string() +
                                        "' --output 'long-edge=64,name={name}_web' --output 'long-edge=32,dir=thumbs' --jobs " +
                                        jobs[k] + " >'" + log.string() + "' 2>/dev/null";
            const int status = std::system(command.c_str());
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (c.ended ? 1 : 0)) << c.what << "\n" << Slurp(log);
            logs[k] = WithoutTimes(Slurp(log));
            for (const auto& e : fs::recursive_directory_iterator(out)) left[k].push_back(fs::relative(e.path(), out).string());
            std::sort(left[k].begin(), left[k].end());
            for (const std::string& name : left[k]) {
                if (k == 1 && !fs::is_directory(out / name)) {
                    EXPECT_TRUE(Slurp(out / name) == Slurp(root_ / (std::string(c.ended ? "ended" : "whole") + "1") / name))
                        << c.what << ": " << name;
                }
            }
        }
        EXPECT_EQ(logs[0], logs[1]) << c.what;
        EXPECT_EQ(left[0], c.left) << c.what;
        EXPECT_EQ(left[1], c.left) << c.what;
        EXPECT_NE(logs[1].find("byl úpěšně zpracován (32x21) jako \"thumbs/a.jpg\""), std::string::npos) << logs[1];
        if (c.ended) {
            EXPECT_NE(logs[1].find("Chyba při ukládání souboru \"b.jpg\""), std::string::npos) << logs[1];
            EXPECT_TRUE(Slurp(root_ / "ended4" / "thumbs" / "b.jpg") == "old");
        }
    }
}
