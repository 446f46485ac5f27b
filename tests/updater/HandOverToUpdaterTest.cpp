/*
 * Tests HandOverToUpdater, which writes an updater image into the working folder and starts it,
 * and then the whole hand-over with real processes. HandOverTest covers the cases where nothing is
 * wanted, the write fails, the start succeeds and the start fails. The end-to-end fixture copies
 * an old program into bin and places a download with a signature made by the test key. It then
 * runs that program, which hands over to the real updater. Because the updater runs on after the
 * old program ends, the checks poll ran.txt, which each program appends to, and the updater log
 * with WaitFor.
 */
#include "updater/HandOverToUpdater.h"
#include "support/TestUpdateKey.h"
#include "updater/StartDetached.h"
#include "updater/UpdateFiles.h"
#include "updater/UpdaterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace
{

using namespace UpdaterTest;

// dir is declared first, so it is built before work and updater are initialised from it; putting
// those fields above it would read dir before construction.
class HandOverTest : public ::testing::Test
{
protected:
    TempDir dir;
    std::filesystem::path work = dir.Path();
    std::filesystem::path updater = dir / UpdaterFileName;
};

TEST_F(HandOverTest, NothingHappensUnlessADownloadIsReadyAndUpgradesAreOn)
{
    // Each case lacks a ready download, has upgrades off, or both; every one must return NotWanted
    // and create no tmp entry, so nothing is written before the check.
    struct {
        bool ready;
        int autoUpgrade;
    } cases[] = {{false, 1}, {true, 0}, {false, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(HandOverToUpdater(work, c.autoUpgrade, c.ready, "image"), HandOver::NotWanted);
        EXPECT_FALSE(std::filesystem::exists(dir / "tmp")) << c.ready << c.autoUpgrade;
    }
}

TEST_F(HandOverTest, UnwritableUpdaterStartsNothing)
{
    // A plain file named tmp occupies the place where the image's folder goes, so the write fails
    // and the file keeps its text.
    dir.Write("tmp", "a file where the folder belongs");
    EXPECT_EQ(HandOverToUpdater(work, 1, true, "image"), HandOver::WriteFailed);
    EXPECT_EQ(TempDir::Read(dir / "tmp"), "a file where the folder belongs");
}

TEST_F(HandOverTest, WritesTheWholeImageOverAnOlderOneAndStartsIt)
{
    // An older image of 500000 bytes comes first, so an overwrite that did not truncate would
    // leave trailing bytes and fail the equality check below.
    dir.Write(UpdaterFileName, std::string(500000, 'x'));
    // A tiny program that notes its environment, as the updater image.
    const std::string image = "#!/bin/sh\necho \"$STRIDON_UPDATER_PARENT_PID "
                              "$STRIDON_UPDATER_PROGRAM $(pwd)\" > started.txt\n";
    int pid = 0;
    // The last argument receives the started pid; the test waits on it so that started.txt is
    // complete before it is read.
    ASSERT_EQ(HandOverToUpdater(work, 1, true, image, &pid), HandOver::Started);
    EXPECT_EQ(TempDir::Read(updater), image);
    EXPECT_TRUE(Executable(updater));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Expected: this test process's pid as the parent, its own executable as the program, and the
    // working folder compared in canonical form, so a temporary path reached through a link still
    // matches.
    EXPECT_EQ(TempDir::Read(dir / "started.txt"),
              std::to_string(getpid()) + " " + self + " " +
                  std::filesystem::canonical(dir.Path()).string() + "\n");
}

TEST_F(HandOverTest, UpdaterThatCannotStartIsReported)
{
    // The image is written even though it cannot start, and the file keeps exactly those bytes.
    EXPECT_EQ(HandOverToUpdater(work, 1, true, "not a program"), HandOver::StartFailed);
    EXPECT_EQ(TempDir::Read(updater), "not a program");
}

// The whole road: an old program ends and hands over to the real updater, which waits
// for it, puts the new program in its place and starts it.
class HandOverEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The signatures here are made with the test key, so without a build that trusts it every
        // end-to-end test is skipped.
        if (!TestUpdateKey::BuildTrustsTestKey())
            GTEST_SKIP() << "the updater of this build trusts another key than the test key";
    }

    // The download as the update thread leaves it: the bytes, and the signature of the
    // whole new program.
    void Arrange(const std::string &downloadBytes)
    {
        std::filesystem::create_directories(dir / "bin");
        std::filesystem::copy_file(STANDIN_OLD, program);
        dir.Write(DownloadFileName(), downloadBytes);
        // The signature is always of the whole new program, so a download that is cut short or
        // changed no longer matches it.
        dir.Write(DownloadSignatureName(), TestUpdateKey::Sign(newProgram));
    }

    // Runs the old program as the user would, in the working folder; it ends by itself.
    void RunOldProgram()
    {
        // The old program gets the real updater's path as its argument and runs in the working
        // folder; the test waits until it exits with status 0.
        const int pid = StartDetached(program, {UPDATER_PROGRAM}, dir.Path());
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    TempDir dir;
    std::filesystem::path program = dir / "bin/stridon2";
    // Both builds are read once, to compare the program file against after the run.
    std::string oldProgram = Bytes(STANDIN_OLD), newProgram = Bytes(STANDIN_NEW);
};

TEST_F(HandOverEndToEnd, NewProgramReplacesTheOldOneAfterItEnded)
{
    Arrange(newProgram);
    RunOldProgram();
    const std::string folder = std::filesystem::canonical(dir.Path()).string();
    // On failure, prints ran.txt and the updater log to show how far the hand-over got.
    ASSERT_TRUE(WaitFor([&] { return Contains(dir / "ran.txt", "New started"); }))
        << TempDir::Read(dir / "ran.txt") << TempDir::Read(dir / UpdaterLogName);

    // The order matters: the new program starts only after the old one has ended, and both start
    // without the hand-over variables.
    EXPECT_EQ(TempDir::Read(dir / "ran.txt"), "Old started in " + folder +
                                                  " without hand-over variables\n"
                                                  "Old handed over\n"
                                                  "Old ends\n"
                                                  "New started in " +
                                                  folder + " without hand-over variables\n");
    EXPECT_EQ(Bytes(program), newProgram);
    EXPECT_TRUE(Executable(program));
    // The old program is kept beside the new one, with .bak added to its name.
    EXPECT_EQ(Bytes(dir / "bin/stridon2.bak"), oldProgram);
    EXPECT_EQ(Bytes(dir / UpdaterFileName), Bytes(UPDATER_PROGRAM));
    EXPECT_FALSE(std::filesystem::exists(dir / DownloadFileName()));
    EXPECT_FALSE(std::filesystem::exists(dir / DownloadSignatureName()));
    // A successful install removes the download and its signature and leaves no log.
    EXPECT_FALSE(std::filesystem::exists(dir / UpdaterLogName));
}

TEST_F(HandOverEndToEnd, NewProgramThatCannotRunIsReplacedByTheOldOneAgain)
{
    // Signed and whole, but it ends at once as one whose libraries are missing does.
    setenv("STANDIN_New_FAILS", "127", 1);
    Arrange(newProgram);
    RunOldProgram();
    unsetenv("STANDIN_New_FAILS");
    ASSERT_TRUE(WaitFor([&] { return Contains(dir / UpdaterLogName, "\n"); }));
    EXPECT_NE(TempDir::Read(dir / UpdaterLogName)
                  .find("the new program ended at once (exit status 127); the old program was "
                        "put back and started"),
              std::string::npos)
        << TempDir::Read(dir / UpdaterLogName);
    EXPECT_EQ(Bytes(program), oldProgram);
    EXPECT_TRUE(Executable(program));
    const std::string folder = std::filesystem::canonical(dir.Path()).string();
    // After the put-back, the old program is started a second time; the test waits for that second
    // start line.
    ASSERT_TRUE(WaitFor([&] { return Contains(dir / "ran.txt", "Old ends\nOld started"); }))
        << TempDir::Read(dir / "ran.txt");
    EXPECT_EQ(TempDir::Read(dir / "ran.txt"), "Old started in " + folder +
                                                  " without hand-over variables\n"
                                                  "Old handed over\n"
                                                  "Old ends\n"
                                                  "Old started in " +
                                                  folder + " without hand-over variables\n");
}

TEST_F(HandOverEndToEnd, IncompleteDownloadLeavesTheOldProgramAndALogLine)
{
    // Half of the new program: the updater finds it incomplete, leaves the old program in place,
    // and the new one never runs.
    Arrange(newProgram.substr(0, newProgram.size() / 2));
    RunOldProgram();
    // The wait first for the log file and then for a whole line, so a half-written line is not
    // read.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir / UpdaterLogName); }));
    ASSERT_TRUE(WaitFor([&] { return Contains(dir / UpdaterLogName, "\n"); }));
    EXPECT_NE(TempDir::Read(dir / UpdaterLogName).find("is not a complete program"),
              std::string::npos);
    EXPECT_EQ(Bytes(program), oldProgram);
    EXPECT_FALSE(Contains(dir / "ran.txt", "New"));
}

TEST_F(HandOverEndToEnd, DownloadChangedAfterItsCheckLeavesTheOldProgramAndALogLine)
{
    std::string changed = newProgram;
    // Flipping the lowest bit of one middle byte keeps the file whole, so it is the signature
    // check that refuses it with "does not verify".
    changed[changed.size() / 2] ^= 0x01;
    Arrange(changed);
    RunOldProgram();
    ASSERT_TRUE(WaitFor([&] { return Contains(dir / UpdaterLogName, "\n"); }));
    EXPECT_NE(TempDir::Read(dir / UpdaterLogName).find("does not verify"), std::string::npos)
        << TempDir::Read(dir / UpdaterLogName);
    EXPECT_EQ(Bytes(program), oldProgram);
    EXPECT_FALSE(Contains(dir / "ran.txt", "New"));
}

} // namespace
