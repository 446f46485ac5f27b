// The whole road with the real programs: a copy of the program this build made, its
// stamp raised and signed with the test key, is found and downloaded by the update
// thread; at exit the real updater puts it in place of the old program and starts it.
#include "platform/FileIo.h"
#include "update/UpdateFixture.h"
#include "update/UpdateThread.h"
#include "updater/StartDetached.h"
#include "updater/checks/BuiltInUpdateKey.h"
#include "updater/checks/ReadBuildStamp.h"

#include <QElapsedTimer>

#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace
{

namespace fs = std::filesystem;

bool WaitFor(const std::function<bool()> &done, int seconds = 120)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The processes whose program file is `program` (not one that has since been replaced).
std::vector<int> ProcessesOf(const fs::path &program)
{
    std::vector<int> found;
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code linkError;
        if (fs::read_symlink(entry.path() / "exe", linkError) == program)
            found.push_back(std::stoi(name));
    }
    return found;
}

class UpdateEndToEnd : public UpdateFixture
{
public:
    void SetUp() override
    {
        UpdateFixture::SetUp();
        if (!TestUpdateKey::BuildTrustsTestKey())
            GTEST_SKIP() << "the updater of this build trusts another key than the test key";
        // The running program: the real one, as built.
        real = TempDir::Read(STRIDON_PROGRAM);
        ASSERT_FALSE(real.empty());
        ASSERT_TRUE(ReadBuildStamp(STRIDON_PROGRAM, realStamp));
        ASSERT_NE(realStamp, NoBuildStamp);
        fs::create_directories(dir / "running");
        ASSERT_TRUE(FileIo::WriteAtomic(dir / "running/stridon2", real, true));
        context.ProgramPath = dir / "running/stridon2";
        context.PublicKey = BuiltInUpdateKey();
        context.AutoConfirm = 1;
        // Megabytes go over the loopback here, on a machine that may be busy.
        context.Network.StallTimeout = UpdateNetworkOptions().StallTimeout;
        SetUpdateUrl(server.Url("Stridon_Q7.exe"));

        // The new build: the same program with a later stamp, signed for publishing.
        raised = real;
        ASSERT_TRUE(PatchBuildStamp(raised, realStamp + 1));
        ServedFile program, signature;
        program.Body = QByteArray::fromStdString(raised);
        signature.Body = QByteArray::fromStdString(TestUpdateKey::Sign(raised));
        server.Serve("Stridon_Q7.exe", program);
        server.Serve("Stridon_Q7.exe.sig", signature);

        // The program that ends and hands over: a stand-in that behaves as the real one
        // does at exit, installed where the program lives.
        FileIo::WriteAtomic(installed, TempDir::Read(STANDIN_OLD), true);
        oldProgram = TempDir::Read(installed);
        // The new program starts without a display and without devices.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        fs::create_directories(dir / "simulator");
        qputenv("STRIDON_SIMULATOR", QByteArray::fromStdString((dir / "simulator").string()));
    }
    void TearDown() override
    {
        for (int pid : ProcessesOf(installed))
            ::kill(pid, SIGTERM);
        qunsetenv("STRIDON_SIMULATOR");
        UpdateFixture::TearDown();
    }

    void RunUpdateThread()
    {
        UpdateThread thread(context, status);
        thread.start();
        ASSERT_TRUE(WaitFor([&] { return thread.isFinished(); }, 120));
    }

    // The old program ends and hands over to the real updater.
    void EndTheOldProgram()
    {
        // The new program must not look for updates itself.
        dir.Write("work/Stridon2.INI", "[Advance]\nAutoUpgrade=0\n");
        const int pid = StartDetached(installed, {UPDATER_PROGRAM}, work);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::string Log() const { return TempDir::Read(work / UpdaterLogName); }

    std::string real, raised, oldProgram;
    uint32_t realStamp = 0;
    fs::path installed = (fs::create_directories(dir / "bin"), dir / "bin/stridon2");
};

TEST_F(UpdateEndToEnd, NewerBuildIsDownloadedInstalledAndStarted)
{
    RunUpdateThread();
    ASSERT_TRUE(UpdateReady) << recorder.LastText();
    EXPECT_EQ(TempDir::Read(Download()), raised);
    EXPECT_EQ(recorder.LastText(),
              "New Ver " PROGRAM_VERSION ".0.0 (" + std::to_string(raised.size()) + ")");

    EndTheOldProgram();
    // The updater waits for the old program, replaces it and starts the new one.
    ASSERT_TRUE(WaitFor([&] { return TempDir::Read(installed) == raised; })) << Log();
    ASSERT_TRUE(WaitFor([&] { return !ProcessesOf(installed).empty(); })) << Log();
    const int started = ProcessesOf(installed).front();
    uint32_t runningStamp = 0;
    ASSERT_TRUE(ReadBuildStamp("/proc/" + std::to_string(started) + "/exe", runningStamp));
    EXPECT_EQ(runningStamp, realStamp + 1);
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(started) + "/cwd"), fs::canonical(work));
    EXPECT_EQ(TempDir::Read(dir / "bin/stridon2.bak"), oldProgram);
    // The updater watches the new program settle before it removes the download.
    EXPECT_TRUE(WaitFor([&] { return !fs::exists(Download()) && !fs::exists(Signature()); }))
        << Log();
    EXPECT_FALSE(fs::exists(work / UpdaterLogName)) << Log();

    ::kill(started, SIGTERM);
    EXPECT_TRUE(WaitFor([&] { return ProcessesOf(installed).empty(); }));
}

TEST_F(UpdateEndToEnd, CorruptedCopyIsNeverInstalled)
{
    // Served corrupted: the update thread refuses it.
    std::string corrupted = raised;
    corrupted[corrupted.size() / 2] ^= 0x20;
    ServedFile program;
    program.Body = QByteArray::fromStdString(corrupted);
    server.Serve("Stridon_Q7.exe", program);
    RunUpdateThread();
    EXPECT_FALSE(UpdateReady);
    EXPECT_TRUE(NothingDownloaded());
    EXPECT_EQ(recorder.LastText(), "Signature not valid");

    // Corrupted while it waited in "tmp/" for the program to end: the updater refuses it.
    program.Body = QByteArray::fromStdString(raised);
    server.Serve("Stridon_Q7.exe", program);
    RunUpdateThread();
    ASSERT_TRUE(UpdateReady);
    FileIo::WriteAtomic(Download(), corrupted);
    EndTheOldProgram();
    ASSERT_TRUE(WaitFor([&] { return Log().find('\n') != std::string::npos; })) << Log();
    EXPECT_NE(Log().find("the signature of tmp/Stridon_Q7_TMP.BIN does not verify; nothing "
                         "was changed"),
              std::string::npos)
        << Log();
    EXPECT_EQ(TempDir::Read(installed), oldProgram);
    EXPECT_FALSE(fs::exists(dir / "bin/stridon2.bak"));
    EXPECT_EQ(TempDir::Read(Download()), corrupted) << "kept for a look";
    EXPECT_TRUE(ProcessesOf(installed).empty());
}

} // namespace
