// Only a program that can replace its own file downloads new versions; any other only
// announces them, saying how the new version comes.
#include "update/UpdateContext.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"
#include "updater/CanReplaceProgram.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

TEST(UpdateContext, ProgramsThatCannotBeReplacedOnlyAnnounceUpdates)
{
    TempDir dir;
    const auto program = dir.Write("bin/stridon2", "program");
    const auto other = dir.Write("bin/other", "program");
    const auto list = dir.Write("stridon2.list", "/.\n" + program.string() + "\n");
    const struct {
        std::filesystem::path program;
        NewVersionRoute route;
    } cases[] = {
        {other, NewVersionRoute::Download},
        {program, NewVersionRoute::PackageManager},
        // Gone since it started (replaced by hand, say), or its file unknown.
        {dir / "bin/removed", NewVersionRoute::Reinstall},
        {"", NewVersionRoute::Reinstall},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RouteOfNewVersions(c.program, list), c.route) << c.program;
}

TEST(UpdateContext, AProgramInAFolderTheUserCannotWriteOnlyAnnouncesUpdates)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any folder (the updater tests check this as another user)";
    TempDir dir;
    const auto program = dir.Write("usr/local/bin/stridon2", "program");
    using std::filesystem::perms;
    std::filesystem::permissions(program.parent_path(), perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const NewVersionRoute route = RouteOfNewVersions(program);
    std::filesystem::permissions(program.parent_path(), perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(route, NewVersionRoute::Reinstall);
}

TEST(UpdateContext, TheRunningProgramAsksAboutItsOwnFile)
{
    ProgramStateGuard guard;
    const UpdateContext context = ProgramUpdateContext();
    EXPECT_EQ(context.ProgramPath, std::filesystem::read_symlink("/proc/self/exe"));
    // Whoever may write the test program and its folder (the build's owner) downloads
    // updates; anyone else only hears of them.
    const bool replaceable =
        UserMayWrite(context.ProgramPath) && UserMayWrite(context.ProgramPath.parent_path());
    EXPECT_EQ(context.Route, replaceable ? NewVersionRoute::Download : NewVersionRoute::Reinstall);
}

} // namespace
