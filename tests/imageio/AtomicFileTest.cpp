// Temporary files of a save: a clean-up removes only what no live writer holds, and a target the
// user may not write is refused with the reason.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/Unprivileged.h"
#include "imageio/io/AtomicFile.h"

using namespace velorin;
using velorin::test::AsUnprivilegedUser;
namespace fs = std::filesystem;

namespace {

class AtomicFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("velorin-atomic-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
};

// A writer in another process, stopped half-way through its file until it is killed.
class HalfWrittenInAnotherProcess {
public:
    explicit HalfWrittenInAnotherProcess(const std::string& target)
    {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            TAtomicFile file(target);
            file.Stream().Write("half", 4);
            const std::string name = file.TemporaryName();
            if (write(ready[1], name.data(), name.size()) < 0) _exit(1);
            close(ready[1]);
            for (;;) pause();
        }
        close(ready[1]);
        char buf[4096];
        ssize_t n;
        while ((n = read(ready[0], buf, sizeof(buf))) > 0) temporary_.append(buf, static_cast<size_t>(n));
        close(ready[0]);
    }
    ~HalfWrittenInAnotherProcess() { Kill(); }
    void Kill()
    {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    const std::string& TemporaryName() const { return temporary_; }

private:
    pid_t pid_ = -1;
    std::string temporary_;
};

}  // namespace

TEST_F(AtomicFiles, CleanUpLeavesTheFilesOfLiveWritersInThisAndOtherProcesses)
{
    TAtomicFile here(Path("a.jpg"));
    here.Stream().Write("new", 3);
    HalfWrittenInAnotherProcess there(Path("b.jpg"));
    ASSERT_TRUE(fs::exists(there.TemporaryName()));

    EXPECT_EQ(TAtomicFile::RemoveLeftovers(dir_.string()), 0);
    EXPECT_TRUE(fs::exists(here.TemporaryName()));
    EXPECT_TRUE(fs::exists(there.TemporaryName()));
    ASSERT_TRUE(here.Commit());
    EXPECT_EQ(Read(Path("a.jpg")), "new");

    // Killed, the other writer holds nothing any more: its file is a leftover.
    there.Kill();
    EXPECT_EQ(TAtomicFile::RemoveLeftovers(dir_.string()), 1);
    EXPECT_FALSE(fs::exists(there.TemporaryName()));
    EXPECT_FALSE(fs::exists(Path("b.jpg")));
}

TEST_F(AtomicFiles, CleanUpRemovesOnlyNamesOfItsOwnForm)
{
    const std::string prefix = TAtomicFile::kPrefix;
    const char* const users[] = {"notes.txt", "ab12", "abc12!", "abcdefg", ""};
    for (const char* rest : users) Write(Path(prefix + rest), "the user's");
    fs::create_directories(Path(prefix + "dir123"));
    Write(Path("kept.jpg"), "linked");
    fs::create_symlink(Path("kept.jpg"), Path(prefix + "link12"));
    Write(Path(prefix + "Dead42"), "left by a killed run");

    EXPECT_EQ(TAtomicFile::RemoveLeftovers(dir_.string()), 1);
    EXPECT_FALSE(fs::exists(Path(prefix + "Dead42")));
    for (const char* rest : users) EXPECT_EQ(Read(Path(prefix + rest)), "the user's") << rest;
    EXPECT_TRUE(fs::is_directory(Path(prefix + "dir123")));
    EXPECT_TRUE(fs::is_symlink(Path(prefix + "link12")));
    EXPECT_EQ(Read(Path("kept.jpg")), "linked");
}

TEST_F(AtomicFiles, TargetTheUserMayNotWriteIsRefusedWithTheReason)
{
    Write(Path("read-only.jpg"), "old");
    fs::permissions(Path("read-only.jpg"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir_, fs::perms::all);
    const std::string target = Path("read-only.jpg");
    EXPECT_EQ(AsUnprivilegedUser([&]() -> std::string {
                  try {
                      TAtomicFile file(target);
                  } catch (const EFCreateError& e) {
                      return std::strstr(e.what(), "read-only.jpg\". Permission denied") ? "" : e.what();
                  }
                  return "no error";
              }),
              "");
    EXPECT_EQ(Read(target), "old");
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().rfind(TAtomicFile::kPrefix, 0), std::string::npos) << e.path();
}

TEST_F(AtomicFiles, FinishedFileGetsTheTargetsPermissions)
{
    Write(Path("shared.jpg"), "old");
    fs::permissions(Path("shared.jpg"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                            fs::perms::group_write | fs::perms::others_read);
    TAtomicFile file(Path("shared.jpg"));
    EXPECT_EQ(fs::status(file.TemporaryName()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    file.Stream().Write("new", 3);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(fs::status(Path("shared.jpg")).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                                fs::perms::group_read | fs::perms::group_write |
                                                                fs::perms::others_read);
    EXPECT_EQ(Read(Path("shared.jpg")), "new");
}

TEST_F(AtomicFiles, ALinkIsReplacedByANewFileWithTheUmasksMode)
{
    // A link to /dev/null would otherwise hand its world-writable mode to the photo written there.
    fs::create_symlink("/dev/null", Path("link.jpg"));
    const mode_t mask = umask(0);
    umask(mask);
    {
        TAtomicFile file(Path("link.jpg"));
        file.Stream().Write("new", 3);
        EXPECT_TRUE(file.Commit());
    }
    EXPECT_FALSE(fs::is_symlink(Path("link.jpg")));
    EXPECT_EQ(Read(Path("link.jpg")), "new");
    struct stat st;
    ASSERT_EQ(stat(Path("link.jpg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(AtomicFiles, AFinishedFileWaitsForItsCommitAndIsRemovedWithout)
{
    Write(Path("kept.jpg"), "old");
    std::string temporary;
    {
        TAtomicFile file(Path("kept.jpg"));
        file.Stream().Write("new", 3);
        ASSERT_TRUE(file.Finish());
        temporary = file.TemporaryName();
        EXPECT_EQ(Read(temporary), "new");
        EXPECT_EQ(Read(Path("kept.jpg")), "old");
    }
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(Read(Path("kept.jpg")), "old");
    TAtomicFile file(Path("kept.jpg"));
    file.Stream().Write("new", 3);
    ASSERT_TRUE(file.Finish());
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Read(Path("kept.jpg")), "new");
}
