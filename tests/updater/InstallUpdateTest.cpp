/*
 * Tests InstallUpdate directly on an UpdateJob, without the hand-over. The fixture writes the old
 * program into bin, the new program as the download in tmp, and a signature of it made with the
 * test key. It fills the job with the working folder, the program path, a verify function that
 * uses the test key and a settle time. FileIo fault switches make chosen writes or folder flushes
 * fail, and ClearFaults is called right after InstallUpdate so later reads work normally.
 * Parameterised suites check the result code, which program is in place, the log lines and whether
 * the old program was started again.
 */
#include "updater/InstallUpdate.h"
#include "platform/FileIo.h"
#include "support/ProgramStateGuard.h"
#include "support/TestUpdateKey.h"
#include "updater/RefusedBuild.h"
#include "updater/StartDetached.h"
#include "updater/UpdateFiles.h"
#include "updater/UpdaterTestSupport.h"
#include "updater/checks/ReadBuildStamp.h"
#include "updater/checks/VerifyUpdateSignature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using namespace UpdaterTest;

// The updater's check, with the test key.
bool VerifyWithTestKey(std::string_view program, std::string_view signature)
{
    // Verifies with the test public key, to match the signatures made with TestUpdateKey::Sign in
    // SetUp.
    return VerifyUpdateSignature(program, signature, TestUpdateKey::Public());
}

class InstallUpdateTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        oldProgram = Bytes(STANDIN_OLD);
        newProgram = Bytes(STANDIN_NEW);
        FileIo::WriteAtomic(program, oldProgram, true);
        FileIo::WriteAtomic(download, newProgram);
        FileIo::WriteAtomic(signature, TestUpdateKey::Sign(newProgram));
        job.workFolder = dir.Path();
        job.program = program;
        job.verifySignature = VerifyWithTestKey;
        // A new program that fails ends long before this; one that runs ends the watch
        // when it ends with status 0.
        job.settleTime = std::chrono::seconds(30);
    }
    void TearDown() override
    {
        // Clears the hand-over and failure variables, so a test that sets them does not carry them
        // into the next one.
        unsetenv(UpdaterParentPidVariable);
        unsetenv(UpdaterProgramVariable);
        unsetenv(NewFails);
    }

    // Makes the new stand-in end at once: with an exit status, or "signal".
    static void NewProgramFails(const char *how) { setenv(NewFails, how, 1); }
    // Read by the new program; its value is an exit status such as "127" or the word "signal".
    static constexpr char NewFails[] = "STANDIN_New_FAILS";

    // The old program was started again in the working folder, and the new one never ran.
    bool OldProgramStartedAgain() const
    {
        const std::string started = "Old started in " +
                                    std::filesystem::canonical(dir.Path()).string() +
                                    " without hand-over variables";
        // Holds only if the old program's start line appears within the WaitFor limit and ran.txt
        // never mentions the new program.
        return WaitFor([&] { return Contains(dir / "ran.txt", started); }) &&
               !Contains(dir / "ran.txt", "New");
    }

    std::string Log() const { return TempDir::Read(dir / "tmp/updater.log"); }

    ProgramStateGuard guard;
    TempDir dir;
    // The comma expression creates bin and tmp before the path is returned; fields are built in
    // declaration order, so this runs after dir and before SetUp writes into both folders.
    std::filesystem::path program =
        (std::filesystem::create_directories(dir / "bin"),
         std::filesystem::create_directories(dir / "tmp"), dir / "bin/stridon2");
    std::filesystem::path download = dir / DownloadFileName();
    std::filesystem::path signature = dir / DownloadSignatureName();
    std::string oldProgram, newProgram;
    // Filled in SetUp; each test or failure case changes fields before calling InstallUpdate.
    UpdateJob job;
};

TEST_F(InstallUpdateTest, ReplacesTheProgramKeepsABackupAndStartsTheNewOne)
{
    // The job as the hand-over passes it; the new program must not see these variables.
    setenv(UpdaterParentPidVariable, "0", 1);
    setenv(UpdaterProgramVariable, program.c_str(), 1);
    // The job is read from the variables set above; a parent pid of 0 does not hold the install
    // back.
    UpdateJob fromEnvironment = UpdateJobFromEnvironment(dir.Path());
    EXPECT_EQ(fromEnvironment.program, program);
    EXPECT_EQ(fromEnvironment.parentPid, 0);
    // The verify function is set by hand, so that the test key is the one checked.
    fromEnvironment.verifySignature = VerifyWithTestKey;

    ASSERT_EQ(InstallUpdate(fromEnvironment), UpdateResult::Installed) << Log();
    EXPECT_EQ(Bytes(program), newProgram);
    EXPECT_TRUE(Executable(program));
    EXPECT_EQ(Bytes(BackupPath(program)), oldProgram);
    EXPECT_TRUE(Executable(BackupPath(program)));
    EXPECT_FALSE(std::filesystem::exists(download));
    EXPECT_FALSE(std::filesystem::exists(signature));
    // A successful install leaves no log file.
    EXPECT_FALSE(std::filesystem::exists(dir / UpdaterLogName));

    const std::string started = "New started in " +
                                std::filesystem::canonical(dir.Path()).string() +
                                " without hand-over variables";
    EXPECT_TRUE(WaitFor([&] { return Contains(dir / "ran.txt", started); }))
        << TempDir::Read(dir / "ran.txt");
}

TEST_F(InstallUpdateTest, WaitsUntilTheProgramHasEnded)
{
    // The "program" is a child that runs a moment; it stays a zombie until collected,
    // which counts as ended.
    const int pid = StartDetached("/bin/sleep", {"0.3"}, dir.Path());
    ASSERT_GT(pid, 0);
    job.parentPid = pid;
    EXPECT_EQ(InstallUpdate(job), UpdateResult::Installed) << Log();
    int status = 0;
    // The pid is still collectable here, so InstallUpdate waited without reaping the child.
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), pid); // it had ended before the install
}

TEST_F(InstallUpdateTest, OldProgramThatCannotBePutBackIsNamedInTheLog)
{
    NewProgramFails("127");
    // With the new program ending at once, the put-back is the third write and fails; the result
    // is StartFailed, yet the backup still holds the old program and the log names it.
    FileIo::FailAfter(2); // the backup and the new program are written, putting back fails
    EXPECT_EQ(InstallUpdate(job), UpdateResult::StartFailed);
    FileIo::ClearFaults();
    EXPECT_EQ(Bytes(BackupPath(program)), oldProgram);
    EXPECT_TRUE(Executable(BackupPath(program)));
    const std::string log = Log();
    EXPECT_NE(log.find("the old program could not be put back"), std::string::npos) << log;
    EXPECT_NE(log.find("it is kept as " + BackupPath(program).string()), std::string::npos) << log;
}

// The backup is renamed into place, but its folder cannot be flushed: the updater stops
// there. The program is as it was, and the log says so, naming the copy left beside it.
TEST_F(InstallUpdateTest, ABackupNotFlushedIsNamedAndTheProgramStaysAsItWas)
{
    // Every folder flush fails with EIO, so the first one, for the backup, stops the install: the
    // program is unchanged, the download is kept, nothing is started and the log has exactly one
    // line.
    FileIo::FolderFlushFails(EIO);
    EXPECT_EQ(InstallUpdate(job), UpdateResult::BackupFailed);
    FileIo::ClearFaults();
    EXPECT_EQ(Bytes(program), oldProgram);
    EXPECT_EQ(Bytes(BackupPath(program)), oldProgram);
    EXPECT_TRUE(std::filesystem::exists(download));
    EXPECT_FALSE(std::filesystem::exists(dir / "ran.txt"));
    const std::string log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("flush the folder of " + BackupPath(program).string()), std::string::npos)
        << log;
    EXPECT_NE(log.find("the program is unchanged, and " + BackupPath(program).string() +
                       " holds a copy of it"),
              std::string::npos)
        << log;
    // The log must not claim that nothing was changed, since a backup file now exists.
    EXPECT_EQ(log.find("nothing was changed"), std::string::npos) << log;
}

// The disk fails after the backup: the new program was renamed into place, but its
// folder cannot be flushed. The log says what is true, and the new program is started
// and watched as usual, so that one that cannot run is still put back.
struct UnflushedCase {
    const char *name;
    // The value is passed to NewProgramFails.
    const char *newFails; // nullptr: the new program runs
    UpdateResult result;
    bool newInPlace;
    int lines; // in the log
    // Text fragments the log must contain; the placeholder UNFLUSHED is replaced with the flush
    // error text below.
    std::vector<std::string> logged;
};

class InstallUpdateUnflushed : public InstallUpdateTest,
                               public ::testing::WithParamInterface<UnflushedCase>
{
};

TEST_P(InstallUpdateUnflushed, TheLogSaysWhichProgramIsInPlace)
{
    const UnflushedCase &c = GetParam();
    if (c.newFails)
        NewProgramFails(c.newFails);
    FileIo::FolderFlushFails(EIO, 1); // the backup's flush still works
    EXPECT_EQ(InstallUpdate(job), c.result) << Log();
    FileIo::ClearFaults();
    EXPECT_TRUE(Bytes(program) == (c.newInPlace ? newProgram : oldProgram))
        << "the " << (c.newInPlace ? "new" : "old") << " program is not in place";
    EXPECT_TRUE(Executable(program));
    EXPECT_TRUE(Bytes(BackupPath(program)) == oldProgram) << "the backup is not the old program";
    const std::string log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), c.lines) << log;
    // The full text that stands in for UNFLUSHED: the flush error for the program's folder, ending
    // in the EIO message with "(injected)" added.
    const std::string unflushed = "its folder could not be flushed (flush the folder of " +
                                  program.string() + ": Input/output error (injected)";
    for (const std::string &text : c.logged) {
        std::string line = text;
        if (const auto at = line.find("UNFLUSHED"); at != std::string::npos)
            line.replace(at, std::string_view("UNFLUSHED").size(), unflushed);
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    // Neither case may report that the old program stays, because the new one was renamed into
    // place.
    EXPECT_EQ(log.find("the old program stays"), std::string::npos) << log;
    if (c.newInPlace) {
        EXPECT_TRUE(WaitFor([&] { return Contains(dir / "ran.txt", "New started"); }))
            << TempDir::Read(dir / "ran.txt");
    } else {
        EXPECT_TRUE(OldProgramStartedAgain()) << TempDir::Read(dir / "ran.txt");
    }
}

// In newProgramEndsAtOnce the log has two lines: one says the new program is in place but
// unflushed, and the other says the old one was put back but unflushed and started. That second
// line's ending is checked as a separate fragment.
const UnflushedCase unflushedCases[] = {
    {"newProgramRuns",
     nullptr,
     UpdateResult::Installed,
     true,
     1,
     {"the new program is in place, but UNFLUSHED"}},
    {"newProgramEndsAtOnce",
     "127",
     UpdateResult::StartFailed,
     false,
     2,
     {"the new program is in place, but UNFLUSHED",
      "the new program ended at once (exit status 127); the old program was put back, but "
      "UNFLUSHED",
      "may not be on the disk yet) and started"}},
};

// Names each case after its name field, so a failure reads as
// Cases/TheLogSaysWhichProgramIsInPlace/newProgramRuns.
INSTANTIATE_TEST_SUITE_P(Cases, InstallUpdateUnflushed, ::testing::ValuesIn(unflushedCases),
                         [](const ::testing::TestParamInfo<UnflushedCase> &param) {
                             return std::string(param.param.name);
                         });

struct FailureCase {
    const char *name;
    // Runs after SetUp and before InstallUpdate, to change files, faults or the job.
    std::function<void(InstallUpdateTest &, UpdateJob &)> arrange;
    UpdateResult result;
    const char *logged;
    // When set, the old program must have been started again and the build recorded as refused.
    bool oldStartedAgain = false; // the new program failed at start
};

class InstallUpdateFailure : public InstallUpdateTest,
                             public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(InstallUpdateFailure, LeavesTheOldProgramAndLogsALine)
{
    const FailureCase &c = GetParam();
    c.arrange(*this, job);
    // Taken after arrange, so the comparison is against the download as the case left it.
    const std::string downloadBefore = Bytes(download);
    EXPECT_EQ(InstallUpdate(job), c.result);
    FileIo::ClearFaults();
    // Checked only when the file exists, because programMissing removes it.
    if (std::filesystem::is_regular_file(program)) {
        EXPECT_EQ(Bytes(program), oldProgram);
        EXPECT_TRUE(Executable(program));
    }
    EXPECT_EQ(Bytes(download), downloadBefore); // kept for a later try
    const std::string log = Log();
    // Every refused install writes exactly one log line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    if (c.oldStartedAgain) {
        EXPECT_TRUE(OldProgramStartedAgain()) << TempDir::Read(dir / "ran.txt");
        // That build is not fetched again.
        const std::optional<uint32_t> stamp = FindBuildStamp(downloadBefore);
        ASSERT_TRUE(stamp);
        EXPECT_EQ(RefusedBuild(dir.Path()), stamp);
    } else {
        EXPECT_FALSE(std::filesystem::exists(dir / "ran.txt"));
        EXPECT_FALSE(RefusedBuild(dir.Path()));
    }
}

const FailureCase failures[] = {
    {"noDownload", [](InstallUpdateTest &t, UpdateJob &) { std::filesystem::remove(t.download); },
     UpdateResult::NoDownload, "no downloaded program tmp/Stridon_Q7_TMP.BIN"},
    {"downloadCutShort",
     [](InstallUpdateTest &t, UpdateJob &) {
         // Drops the last 100 bytes, so the download is no longer a complete program.
         FileIo::WriteAtomic(t.download, t.newProgram.substr(0, t.newProgram.size() - 100));
     },
     UpdateResult::IncompleteDownload, "is not a complete program"},
    {"downloadNotAProgram",
     [](InstallUpdateTest &t, UpdateJob &) { FileIo::WriteAtomic(t.download, "<html>"); },
     UpdateResult::IncompleteDownload, "is not a complete program"},
    {"programMissing",
     [](InstallUpdateTest &t, UpdateJob &) { std::filesystem::remove(t.program); },
     UpdateResult::NoProgram, "no readable program file"},
    {"programNotNamed", [](InstallUpdateTest &, UpdateJob &job) { job.program.clear(); },
     UpdateResult::NoProgram, "no readable program file"},
    {"programStillRunning",
     [](InstallUpdateTest &, UpdateJob &job) {
         // The parent is this test process, which cannot end during the call, so after the 100 ms
         // limit the install gives up with ParentStillRunning.
         job.parentPid = static_cast<int>(getpid());
         job.waitLimit = std::chrono::milliseconds(100);
     },
     UpdateResult::ParentStillRunning, "did not end"},
    {"backupCannotBeWritten",
     [](InstallUpdateTest &t, UpdateJob &) {
         // A folder at the backup path makes writing the backup fail.
         std::filesystem::create_directory(BackupPath(t.program));
     },
     UpdateResult::BackupFailed, "cannot write the backup"},
    {"programCannotBeReplaced", [](InstallUpdateTest &, UpdateJob &) { FileIo::FailAfter(1); },
     UpdateResult::ReplaceFailed, "cannot replace"},
    {"newProgramDoesNotStart",
     [](InstallUpdateTest &t, UpdateJob &) {
         // Whole, but built for another machine: starting it fails.
         std::string other = t.newProgram;
         other[18] = static_cast<char>(0xFE);
         other[19] = 0x7F;
         // Bytes 18 and 19 are changed and the result is signed again, so the download is whole
         // and verifies, and only starting it fails.
         FileIo::WriteAtomic(t.download, other);
         FileIo::WriteAtomic(t.signature, TestUpdateKey::Sign(other));
     },
     UpdateResult::StartFailed, "did not start; the old program was put back and started", true},
    // Signed and whole, but it cannot run here (the dynamic loader ends a program whose
    // libraries are missing with status 127).
    {"newProgramEndsAtOnce", [](InstallUpdateTest &t, UpdateJob &) { t.NewProgramFails("127"); },
     UpdateResult::StartFailed,
     "the new program ended at once (exit status 127); the old program was put back and started",
     true},
    {"newProgramKilledAtOnce",
     [](InstallUpdateTest &t, UpdateJob &) { t.NewProgramFails("signal"); },
     UpdateResult::StartFailed, "ended at once (signal 9); the old program was put back", true},
    {"noSignature", [](InstallUpdateTest &t, UpdateJob &) { std::filesystem::remove(t.signature); },
     UpdateResult::BadSignature, "no signature tmp/Stridon_Q7_TMP.BIN.sig"},
    {"downloadChangedAfterSigning",
     [](InstallUpdateTest &t, UpdateJob &) {
         // Whole and complete, but not what was signed.
         std::string changed = t.newProgram;
         changed[changed.size() / 2] ^= 0x01;
         FileIo::WriteAtomic(t.download, changed);
     },
     UpdateResult::BadSignature, "tmp/Stridon_Q7_TMP.BIN does not verify"},
    {"signatureOfAnotherProgram",
     [](InstallUpdateTest &t, UpdateJob &) {
         // A valid signature, but of the old program's bytes, so it does not match the download.
         FileIo::WriteAtomic(t.signature, TestUpdateKey::Sign(t.oldProgram));
     },
     UpdateResult::BadSignature, "does not verify"},
    {"signedWithAnotherKey",
     [](InstallUpdateTest &t, UpdateJob &) {
         // Signed with a freshly made key pair, which the job's verify function does not accept.
         FileIo::WriteAtomic(t.signature, SignUpdate(t.newProgram, *MakeUpdateKeyPair()));
     },
     UpdateResult::BadSignature, "does not verify"},
    {"noSignatureCheck", [](InstallUpdateTest &, UpdateJob &job) { job.verifySignature = nullptr; },
     UpdateResult::BadSignature, "does not verify"},
};

INSTANTIATE_TEST_SUITE_P(Cases, InstallUpdateFailure, ::testing::ValuesIn(failures),
                         [](const ::testing::TestParamInfo<FailureCase> &param) {
                             return std::string(param.param.name);
                         });

} // namespace
