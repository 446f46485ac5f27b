// How the updater tells a new program that cannot run from one that started.
#include "updater/FailedAtStart.h"
#include "support/TempDir.h"
#include "updater/StartDetached.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace
{

TEST(FailedAtStart, AnEndWithAFailureWithinTheSettleTimeSaysHow)
{
    TempDir dir;
    const struct {
        const char *script;
        const char *failure;
    } cases[] = {
        {"exit 127", "exit status 127"}, // the dynamic loader found no library
        {"exit 1", "exit status 1"},
        {"kill -KILL $$", "signal 9"},
        {"exit 0", ""}, // it did its work and ended
    };
    for (const auto &c : cases) {
        const int pid = StartDetached("/bin/sh", {"-c", c.script}, dir.Path());
        ASSERT_GT(pid, 0);
        // Generous: the watch ends as soon as the program does.
        EXPECT_EQ(FailedAtStart(pid, std::chrono::seconds(30)), c.failure) << c.script;
        EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1) << c.script << ": not collected";
    }
}

TEST(FailedAtStart, AProgramStillRunningAfterTheSettleTimeHasStarted)
{
    TempDir dir;
    const int pid = StartDetached("/bin/sleep", {"30"}, dir.Path());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(FailedAtStart(pid, std::chrono::milliseconds(50)), "");
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "it runs on";
    kill(pid, SIGKILL);
    EXPECT_EQ(waitpid(pid, nullptr, 0), pid);
}

} // namespace
