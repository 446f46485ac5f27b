// A program replaces itself only where the user may write its file and its folder.
#include "updater/CanReplaceProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace
{

using std::filesystem::path;
using std::filesystem::perms;

TEST(CanReplaceProgram, TheFileAndItsFolderMustBothBeWritable)
{
    const path program = "/opt/stridon/stridon2";
    const struct {
        bool file, folder, replaceable;
    } cases[] = {
        {true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const auto &c : cases) {
        std::vector<path> asked;
        const auto mayWrite = [&](const path &p) {
            asked.push_back(p);
            return p == program ? c.file : p == "/opt/stridon" && c.folder;
        };
        EXPECT_EQ(CanReplaceProgram(program, mayWrite), c.replaceable) << c.file << c.folder;
        EXPECT_FALSE(asked.empty());
    }
    // No file named, or one without a folder: nothing the updater could replace.
    const auto always = [](const path &) { return true; };
    EXPECT_FALSE(CanReplaceProgram("", always));
    EXPECT_FALSE(CanReplaceProgram("stridon2", always));
    EXPECT_FALSE(CanReplaceProgram("/opt/stridon/", always));
}

// The real check as an ordinary user sees it. Root may write any file whatever its mode,
// so as root it runs in a child process that has taken the rights of "nobody". Empty when
// that cannot be done here.
std::optional<bool> ReplaceableForAnOrdinaryUser(const path &program)
{
    if (::geteuid() != 0)
        return CanReplaceProgram(program);
    const uid_t nobody = 65534;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0 ||
            ::access(program.parent_path().c_str(), X_OK) != 0)
            ::_exit(2);
        ::_exit(CanReplaceProgram(program) ? 1 : 0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

TEST(CanReplaceProgram, ReadOnlyFileOrFolderOfTheProgram)
{
    TempDir dir;
    // Open to every user, so that "nobody" reaches the programs below.
    std::filesystem::permissions(dir.Path(), perms::all);
    const perms readOnly =
        perms::all & ~(perms::owner_write | perms::group_write | perms::others_write);
    const struct {
        const char *program;
        perms file, folder;
        bool replaceable;
    } cases[] = {
        {"own/stridon2", perms::all, perms::all, true},
        {"shared/stridon2", perms::all, readOnly, false}, // installed for all users
        {"locked/stridon2", readOnly, perms::all, false},
    };
    for (const auto &c : cases) {
        const path program = dir.Write(c.program, "program");
        std::filesystem::permissions(program, c.file);
        std::filesystem::permissions(program.parent_path(), c.folder);
        const std::optional<bool> replaceable = ReplaceableForAnOrdinaryUser(program);
        // Writable again, so that the folder can be removed.
        std::filesystem::permissions(program.parent_path(), perms::all);
        if (!replaceable)
            GTEST_SKIP() << "runs as root and cannot take the rights of an ordinary user here";
        EXPECT_EQ(*replaceable, c.replaceable) << c.program;
    }
}

} // namespace
