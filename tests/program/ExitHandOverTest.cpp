// The program's last act: a program the package manager installed hands nothing over,
// whatever download is ready.
#include "ExitHandOver.h"
#include "support/TempDir.h"
#include "updater/UpdateFiles.h"

#include <gtest/gtest.h>

namespace
{

TEST(ExitHandOver, APackagedProgramNeverReplacesItself)
{
    TempDir dir;
    dir.Write(DownloadFileName(), "a complete download");
    EXPECT_EQ(ExitHandOver(true, dir.Path(), 1, true, "updater image"), HandOver::PackageManaged);
    EXPECT_FALSE(std::filesystem::exists(dir / UpdaterFileName));
    EXPECT_EQ(TempDir::Read(dir / DownloadFileName()), "a complete download");
}

TEST(ExitHandOver, AnyOtherProgramHandsTheDownloadToTheUpdater)
{
    TempDir dir;
    // The road to the updater is taken: without an image to write it stops there.
    EXPECT_EQ(ExitHandOver(false, dir.Path(), 1, true, ""), HandOver::WriteFailed);
    EXPECT_EQ(ExitHandOver(false, dir.Path(), 0, true, "updater image"), HandOver::NotWanted);
    EXPECT_FALSE(std::filesystem::exists(dir / UpdaterFileName));
}

} // namespace
