/*
 * Checks how the working folder maps to file paths. MakeWorkPaths trims a trailing separator,
 * except on the root, and puts the settings and fetch-log files directly in the folder. WorkFile
 * turns backslashes into slashes and spells a leading "data" folder as "Data" in any case.
 * ToLowBytes narrows UTF-16 text. The last test creates subfolders and opens files inside a
 * temporary folder that is removed afterwards.
 */
#include "app/WorkPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(WorkPaths, SettingsAndLogLieInTheWorkingFolder)
{
    const WorkPaths paths = MakeWorkPaths("/home/ann/steps");
    EXPECT_EQ(paths.SettingsPath, "/home/ann/steps/Stridon2.INI");
    EXPECT_EQ(paths.FetchLogPath, "/home/ann/steps/Stridon2.LOG");
    EXPECT_EQ(paths.WorkFolderA, "/home/ann/steps");
}

TEST(WorkPaths, TrailingSeparatorTrimmedExceptAtTheRoot)
{
    // With the separator trimmed, joining a file name adds exactly one slash, and the root "/" is
    // kept whole rather than reduced to an empty string.
    EXPECT_EQ(MakeWorkPaths("/home/ann/").WorkFolderA, "/home/ann");
    EXPECT_EQ(MakeWorkPaths("/").WorkFolderA, "/");
}

TEST(WorkPaths, LowerCaseDataFolderReachesTheArchive)
{
    // The backslash form used in stored names and the slash form both end up as the same archive
    // path.
    EXPECT_EQ(WorkFile("/w", "data\\Pasu201505.BIN"), "/w/Data/Pasu201505.BIN");
    EXPECT_EQ(WorkFile("/w", "Data/Pasu201505.BIN"), "/w/Data/Pasu201505.BIN");
    EXPECT_EQ(WorkFile("/w", "tmp\\StridonUpdater.BIN"), "/w/tmp/StridonUpdater.BIN");
}

TEST(WorkPaths, ToLowBytesKeepsTheLowByteUpToZero)
{
    EXPECT_EQ(ToLowBytes(u"ABC"), "ABC");
    // Conversion stops at the first zero unit, so the two units after it are dropped.
    EXPECT_EQ(ToLowBytes(std::u16string_view(u"AB\0CD", 5)), "AB");
    // Only the low byte of each unit is kept, so U+0141 becomes 0x41, "A", with no replacement
    // character.
    EXPECT_EQ(ToLowBytes(u"\u0141"), std::string("\x41"));
    // The result is capped at 512 bytes, so 600 units give 512.
    EXPECT_EQ(ToLowBytes(std::u16string(600, u'x')).size(), 512u);
}

TEST(WorkPaths, RootFolderKeepsItsSeparator)
{
    const WorkPaths paths = MakeWorkPaths("/");
    EXPECT_EQ(paths.WorkFolder, "/");
    EXPECT_EQ(paths.WorkFolderA, "/");
    EXPECT_EQ(paths.SettingsPath, "/Stridon2.INI");
    EXPECT_EQ(paths.FetchLogPath, "/Stridon2.LOG");
}

TEST(WorkPaths, DataFolderInAnySpellingIsTheOneFolder)
{
    const struct {
        const char *name;
        const char *path;
    } cases[] = {
        {"data\\Pasu201505.BIN", "/w/Data/Pasu201505.BIN"},
        {"DATA/Pasu201505.BIN", "/w/Data/Pasu201505.BIN"},
        {"dAtA/x", "/w/Data/x"},
        {"database/x", "/w/database/x"}, // only the whole folder name
        {"Stridon2\\a.txt-001", "/w/Stridon2/a.txt-001"},
        {"data", "/w/Data"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WorkFile("/w", c.name), c.path) << c.name;
}

TEST(WorkPaths, SubfoldersAndFilesBelowTheWorkingFolder)
{
    TempDir dir;
    EXPECT_TRUE(MakeWorkSubfolder(dir.Path(), "tmp"));
    EXPECT_TRUE(MakeWorkSubfolder(dir.Path(), "tmp")); // existing is no error
    EXPECT_TRUE(MakeWorkSubfolder(dir.Path(), "data"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Data"));
    dir.Write("file", "x");
    // A plain file already holding the name counts as failure rather than as an existing folder.
    EXPECT_FALSE(MakeWorkSubfolder(dir.Path(), "file"));

    {
        // The inner block ends the writer's lifetime before the file is read back through the
        // other separator form.
        FilePtr out = OpenWorkFile(dir.Path(), "tmp\\StridonUpdater.BIN", true);
        ASSERT_TRUE(out);
        std::fputs("abc", out.get());
    }
    FilePtr in = OpenWorkFile(dir.Path(), "tmp/StridonUpdater.BIN", false);
    ASSERT_TRUE(in);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, in.get()), 3u);
    EXPECT_STREQ(text, "abc");
    EXPECT_FALSE(OpenWorkFile(dir.Path(), "missing", false));
    // Opening for writing does not create a missing folder.
    EXPECT_FALSE(OpenWorkFile(dir.Path(), "nofolder/file", true));
}
