/*
 * Tests start-up path handling. StartUp fills WorkPaths from the current directory and clears
 * UpdateReady. EnterWorkFolder creates and enters a folder with the chosen permissions.
 * UserDataFolder picks the per-user data folder from XDG_DATA_HOME and HOME. The fixture saves the
 * current directory and restores it in TearDown.
 */
#include "app/StartUp.h"
#include "app/UserDataFolder.h"
#include "state/UpdateReady.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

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
    // It is set beforehand so the check below shows that StartUp cleared it.
    UpdateReady = true;
    WorkPaths paths;
    ASSERT_TRUE(StartUp(paths));
    // canonical resolves links in the temporary folder's own path, so both sides name the folder
    // the same way.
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
    // The current directory now names a removed folder, so StartUp must return false and leave the
    // paths MakeWorkPaths set.
    std::filesystem::remove(gone);
    WorkPaths paths = MakeWorkPaths("/kept");
    EXPECT_FALSE(StartUp(paths));
    EXPECT_EQ(paths.WorkFolder, "/kept");
}

TEST_F(StartUpTest, EnteredFolderIsCreatedAndBecomesTheWorkingFolder)
{
    const auto folder = dir / "share/stridon2";
    // Missing intermediate folders are created, and the folder becomes the current directory that
    // StartUp reads.
    ASSERT_TRUE(EnterWorkFolder(folder));
    WorkPaths paths;
    ASSERT_TRUE(StartUp(paths));
    EXPECT_EQ(paths.WorkFolder, std::filesystem::canonical(folder));
    EXPECT_EQ(paths.SettingsPath, std::filesystem::canonical(folder) / "Stridon2.INI");
    // An existing folder is entered as it is.
    dir.Write("kept/Stridon2.INI", "[Advance]\n");
    ASSERT_TRUE(EnterWorkFolder(dir / "kept"));
    // The file is read by a relative name, so finding it proves that kept is now current and its
    // file was untouched.
    EXPECT_EQ(TempDir::Read("Stridon2.INI"), "[Advance]\n");
}

TEST_F(StartUpTest, AFolderThatCannotBeMadeIsRefusedAndTheOldOneKept)
{
    dir.Write("file", "not a folder");
    const auto before = std::filesystem::current_path();
    for (const auto &folder : {dir / "file", dir / "file/below"}) {
        const FileResult entered = EnterWorkFolder(folder);
        EXPECT_FALSE(entered);
        // The failure message must name the folder, and the current directory must stay where it
        // was.
        EXPECT_NE(entered.What.find(folder.string()), std::string::npos) << entered.What;
        EXPECT_EQ(std::filesystem::current_path(), before);
    }
}

TEST_F(StartUpTest, TheUsersDataFolderIsMadeForTheUserAlone)
{
    // The folders made on the way are the user's alone, as the base directory rules ask;
    // one that is there keeps its permissions. A named folder gets the usual ones.
    const mode_t mask = ::umask(022);
    std::filesystem::create_directories(dir / "home");
    std::filesystem::permissions(dir / "home", std::filesystem::perms(0755));
    struct Case {
        std::filesystem::path folder;
        FolderAccess access;
        std::filesystem::perms made;
    };
    const std::vector<Case> cases = {
        {dir / "home/.local/share/stridon2", FolderAccess::UserOnly, std::filesystem::perms(0700)},
        {dir / "home/named/work", FolderAccess::Usual, std::filesystem::perms(0755)},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(EnterWorkFolder(c.folder, c.access));
        // The walk goes up from the target to just below home, checking each folder made on the
        // way.
        for (auto folder = c.folder; folder != dir / "home"; folder = folder.parent_path())
            EXPECT_EQ(std::filesystem::status(folder).permissions(), c.made) << folder;
    }
    EXPECT_EQ(std::filesystem::status(dir / "home").permissions(), std::filesystem::perms(0755));
    // Entered again, a folder keeps what it has.
    std::filesystem::permissions(dir / "home/.local/share/stridon2", std::filesystem::perms(0750));
    EXPECT_TRUE(EnterWorkFolder(dir / "home/.local/share/stridon2", FolderAccess::UserOnly));
    EXPECT_EQ(std::filesystem::status(dir / "home/.local/share/stridon2").permissions(),
              std::filesystem::perms(0750));
    ::umask(mask);
}

TEST(UserDataFolderTest, FollowsTheBaseDirectoryRules)
{
    struct Case {
        const char *xdgDataHome;
        const char *home;
        const char *folder;
    };
    // XDG_DATA_HOME is used only when it is set, non-empty and absolute; otherwise .local/share
    // under the home folder is used.
    const Case cases[] = {
        {"/data/ann", "/home/ann", "/data/ann/stridon2"},
        {nullptr, "/home/ann", "/home/ann/.local/share/stridon2"},
        {"", "/home/ann", "/home/ann/.local/share/stridon2"},
        // A relative XDG_DATA_HOME is not used.
        {"relative/share", "/home/ann", "/home/ann/.local/share/stridon2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UserDataFolder(c.xdgDataHome, c.home), std::filesystem::path(c.folder))
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    // Without HOME the password database names the home folder.
    const auto fallback = UserDataFolder(nullptr, nullptr);
    EXPECT_TRUE(fallback.is_absolute());
    EXPECT_EQ(fallback.filename(), "stridon2");
    EXPECT_EQ(fallback.parent_path().filename(), "share");
}

} // namespace
