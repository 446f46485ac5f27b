#include "app/StartUp.h"
#include "state/UpdateReady.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

// Runs with another current directory and restores the old one.
class StartUpTest : public ::testing::Test
{
protected:
    void TearDown() override { std::filesystem::current_path(saved); }
    std::filesystem::path saved = std::filesystem::current_path();
    TempDir dir;
};

TEST_F(StartUpTest, PathsLieInTheCurrentFolderOfAnyLength)
{
    // Far beyond 255 characters, built in steps since one name may have only 255.
    std::filesystem::path deep = dir.Path();
    while (deep.string().size() < 1200)
        deep /= std::string(100, 'd');
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    UpdateReady = true;
    WorkPaths paths;
    ASSERT_TRUE(StartUp(paths));
    EXPECT_EQ(paths.WorkFolder, std::filesystem::canonical(deep));
    EXPECT_EQ(paths.SettingsPath, std::filesystem::canonical(deep) / "Stridon2.INI");
    EXPECT_EQ(paths.FetchLogPath, std::filesystem::canonical(deep) / "Stridon2.LOG");
    EXPECT_FALSE(UpdateReady);
}

TEST_F(StartUpTest, RemovedCurrentFolderRefusesToStart)
{
    const auto gone = dir / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    WorkPaths paths = MakeWorkPaths("/kept");
    EXPECT_FALSE(StartUp(paths));
    EXPECT_EQ(paths.WorkFolder, "/kept");
}

} // namespace
