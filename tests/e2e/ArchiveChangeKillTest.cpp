// The report page's delete and the totals page's reset, all or nothing on a real disk: a
// program that changes the archive as those pages do is killed (SIGKILL) before each
// of its file steps in turn; after the recovery the program runs at its start, the
// month files, the counters and the fetch log are all as before the change or all as
// after it, never a mix.
#include "app/WorkPaths.h"
#include "archive/MonthBuffer.h"
#include "archive/StepArchive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// What a change may touch: the month files, the settings file and the fetch log.
struct ArchiveState {
    std::map<std::string, std::string> Files;
    bool operator==(const ArchiveState &) const = default;
};

ArchiveState Read(const fs::path &work)
{
    ArchiveState state;
    std::error_code ec;
    for (const auto &entry : fs::recursive_directory_iterator(work, ec)) {
        const std::string name = fs::relative(entry.path(), work).string();
        if (entry.is_regular_file() && name != "Stridon2.lock" && name != "steps.log")
            state.Files[name] = TempDir::Read(entry.path());
    }
    return state;
}

void Fill(const fs::path &work)
{
    fs::create_directories(work);
    const StepArchive archive(work);
    for (int month = 1; month <= 4; ++month) {
        MonthBuffer buffer;
        for (int day = 1; day <= 28; ++day)
            buffer.SetCell(day, 8 * 60 + month, 100 * month + day);
        ASSERT_TRUE(archive.WriteMonth(2015, month, buffer));
    }
    std::ofstream(MakeWorkPaths(work).SettingsPath)
        << "[Summary]\nTotalSteps=28000\nTotalPeriod=112\n";
    std::ofstream(MakeWorkPaths(work).FetchLogPath) << "a collection\n";
}

// Runs the changing program; its exit code, or minus the signal that ended it.
int RunChange(const std::string &what, const fs::path &work, int stopAt, const fs::path &log = {})
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (stopAt > 0)
            ::setenv("STRIDON_STOP_AT_STEP", std::to_string(stopAt).c_str(), 1);
        if (!log.empty())
            ::setenv("STRIDON_STEP_LOG", log.c_str(), 1);
        ::execl(ARCHIVE_CHANGE_PROGRAM, ARCHIVE_CHANGE_PROGRAM, what.c_str(), work.c_str(),
                static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

class ArchiveChangeKilled : public ::testing::TestWithParam<const char *>
{
};

TEST_P(ArchiveChangeKilled, AtEveryStepLeavesAllOrNothingAfterRecovery)
{
    const std::string what = GetParam();
    TempDir dir;
    Fill(dir / "before");
    const ArchiveState before = Read(dir / "before");
    Fill(dir / "clean");
    ASSERT_EQ(RunChange(what, dir / "clean", -1, dir / "clean/steps.log"), 0);
    const ArchiveState after = Read(dir / "clean");
    ASSERT_NE(after, before);
    std::vector<std::string> steps;
    std::ifstream in(dir / "clean/steps.log");
    for (std::string line; std::getline(in, line);)
        steps.push_back(line);
    ASSERT_GT(steps.size(), 5u);

    int asBefore = 0;
    int asAfter = 0;
    for (int n = 1; n <= static_cast<int>(steps.size()); ++n) {
        SCOPED_TRACE(what + " killed before " + steps[static_cast<std::size_t>(n - 1)]);
        const fs::path work = dir / ("killed" + std::to_string(n));
        Fill(work);
        ASSERT_EQ(RunChange(what, work, n), -SIGKILL);
        ASSERT_EQ(RunChange("recover", work, -1), 0);
        const ArchiveState recovered = Read(work);
        EXPECT_TRUE(recovered == before || recovered == after);
        asBefore += recovered == before;
        asAfter += recovered == after;
        fs::remove_all(work);
    }
    // The kills before the journal was durable leave it as before, the others as after.
    EXPECT_GT(asBefore, 0);
    EXPECT_GT(asAfter, 0);
    std::printf("%s: %zu kill points, %d as before, %d as after, %zu mixed\n", what.c_str(),
                steps.size(), asBefore, asAfter, steps.size() - asBefore - asAfter);
}

INSTANTIATE_TEST_SUITE_P(Changes, ArchiveChangeKilled, ::testing::Values("delete", "reset"),
                         [](const ::testing::TestParamInfo<const char *> &param) {
                             return std::string(param.param);
                         });

} // namespace
