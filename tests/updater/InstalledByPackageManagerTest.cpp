// A program is the package manager's when the package's file list names its file.
#include "updater/InstalledByPackageManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

TEST(InstalledByPackageManager, TheFileListDecides)
{
    TempDir dir;
    const auto program = dir.Write("usr/bin/stridon2", "program");
    const auto other = dir.Write("usr/local/bin/stridon2", "program");
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directory_symlink(dir / "usr/bin", dir / "bin/linked");
    const std::string listed = "/.\n/usr\n" + (dir / "usr").string() + "\n" + program.string() +
                               "\n" + (dir / "usr/share/applications/x.desktop").string() + "\n";
    const auto list = dir.Write("info/stridon2.list", listed);

    EXPECT_TRUE(InstalledByPackageManager(program, list));
    // The same file reached through a link of a folder (as /bin is for /usr/bin).
    EXPECT_TRUE(InstalledByPackageManager(dir / "bin/linked/stridon2", list));
    // A copy elsewhere, a folder of the list, no list, an empty list: not the package's.
    EXPECT_FALSE(InstalledByPackageManager(other, list));
    EXPECT_FALSE(InstalledByPackageManager(dir / "usr", list));
    EXPECT_FALSE(InstalledByPackageManager(program, dir / "info/missing.list"));
    EXPECT_FALSE(InstalledByPackageManager(program, dir.Write("info/empty.list", "")));
    // The program named on the last line, with no line end after it.
    EXPECT_TRUE(InstalledByPackageManager(
        program, dir.Write("info/unended.list", "/usr\n" + program.string())));
}

TEST(InstalledByPackageManager, TheBuiltTestProgramIsNot)
{
    EXPECT_FALSE(RunningProgramIsPackaged());
}

} // namespace
