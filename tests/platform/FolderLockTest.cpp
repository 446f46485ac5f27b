#include "platform/FolderLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Whether another process finds the folder locked: a child opens the lock file afresh
// and tries to take it without waiting.
bool LockedForOthers(const std::filesystem::path &folder)
{
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(FolderLock::LockPath(folder).c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0)
            _exit(2);
        _exit(::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(FolderLock, KeepsOtherProcessesOutAndNestsWithinOne)
{
    TempDir dir;
    EXPECT_FALSE(LockedForOthers(dir.Path()));
    {
        FolderLock outer(dir.Path());
        ASSERT_TRUE(outer.Held());
        EXPECT_TRUE(LockedForOthers(dir.Path()));
        {
            // Asked again in the same process (a change that recovers first): at once.
            FolderLock inner(dir.Path() / "." / "");
            EXPECT_TRUE(inner.Held());
        }
        EXPECT_TRUE(LockedForOthers(dir.Path())) << "still held by the outer one";
    }
    EXPECT_FALSE(LockedForOthers(dir.Path()));
}

TEST(FolderLock, AFolderThatCannotHoldTheLockFileGoesOnWithout)
{
    TempDir dir;
    const FolderLock lock(dir.Path() / "missing");
    EXPECT_FALSE(lock.Held());
}

} // namespace
