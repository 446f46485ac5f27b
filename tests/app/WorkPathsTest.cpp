#include "app/WorkPaths.h"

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
    EXPECT_EQ(MakeWorkPaths("/home/ann/").WorkFolderA, "/home/ann");
    EXPECT_EQ(MakeWorkPaths("/").WorkFolderA, "/");
}

TEST(WorkPaths, LowerCaseDataFolderReachesTheArchive)
{
    EXPECT_EQ(WorkFile("/w", "data\\Pasu201505.BIN"), "/w/Data/Pasu201505.BIN");
    EXPECT_EQ(WorkFile("/w", "Data/Pasu201505.BIN"), "/w/Data/Pasu201505.BIN");
    EXPECT_EQ(WorkFile("/w", "tmp\\StridonUpdater.BIN"), "/w/tmp/StridonUpdater.BIN");
}

TEST(WorkPaths, ToLowBytesKeepsTheLowByteUpToZero)
{
    EXPECT_EQ(ToLowBytes(u"ABC"), "ABC");
    EXPECT_EQ(ToLowBytes(std::u16string_view(u"AB\0CD", 5)), "AB");
    EXPECT_EQ(ToLowBytes(u"\u0141"), std::string("\x41"));
    EXPECT_EQ(ToLowBytes(std::u16string(600, u'x')).size(), 512u);
}
