/*
 * Checks FolderListing::Read against a temporary folder holding three files and one subfolder. It
 * covers a full listing, a missing folder, a path that is a file, and listings cut short by faults
 * armed with FailAfter. Each test fills the fixture's shared entries vector. The failure cases
 * check both the error code and the "list <path>: " prefix of the message.
 */
#include "platform/FolderListing.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

class FolderListingTest : public ::testing::Test
{
protected:
    FolderListingTest()
    {
        for (const char *name : {"a", "b", "c"})
            dir.Write(name, name);
        std::filesystem::create_directory(dir / "inner");
    }

    static std::vector<std::string> Names(const std::vector<std::filesystem::directory_entry> &list)
    {
        std::vector<std::string> names;
        for (const auto &entry : list)
            names.push_back(entry.path().filename().string());
        // Directory iteration order is unspecified, so names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    ProgramStateGuard guard;
    TempDir dir;
    std::vector<std::filesystem::directory_entry> entries;
};

TEST_F(FolderListingTest, ReadsEveryEntry)
{
    const FileResult result = FolderListing::Read(dir.Path(), entries);
    EXPECT_TRUE(result) << result.What;
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"a", "b", "c", "inner"}));
}

TEST_F(FolderListingTest, AMissingFolderIsEmptyAndAFileIsNoFolder)
{
    // Two entries put in beforehand show that Read empties the vector rather than appending to it.
    entries.resize(2);
    EXPECT_TRUE(FolderListing::Read(dir / "missing", entries));
    EXPECT_TRUE(entries.empty());
    const FileResult file = FolderListing::Read(dir / "a", entries);
    EXPECT_FALSE(file);
    EXPECT_EQ(file.Error, std::errc::not_a_directory);
    EXPECT_TRUE(file.What.starts_with("list " + (dir / "a").string() + ": ")) << file.What;
    EXPECT_TRUE(entries.empty());
}

TEST_F(FolderListingTest, AListingCutShortFailsAndKeepsWhatItRead)
{
    struct Case {
        int after;
        bool persistent;
        std::vector<bool> whole; // of three listings in a row
        std::size_t read;        // entries of a listing cut short
    };
    // after is how many entries are read before the injected failure. With 2, the first listing
    // stops after two entries and fails, and the next two see all four. persistent makes every
    // listing fail the same way. 5 exceeds the four entries, so that fault never fires.
    const Case cases[] = {
        {0, false, {false, true, true}, 0},  {2, false, {false, true, true}, 2},
        {4, false, {false, true, true}, 4}, // cut before the end is seen
        {2, true, {false, false, false}, 2}, {5, false, {true, true, true}, 0}, // never reached
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.after);
        // Cleared first so that no fault armed by the previous row is still pending.
        FolderListing::ClearFaults();
        FolderListing::FailAfter(c.after, c.persistent);
        for (const bool whole : c.whole) {
            const FileResult result = FolderListing::Read(dir.Path(), entries);
            EXPECT_EQ(static_cast<bool>(result), whole) << result.What;
            if (whole) {
                EXPECT_EQ(entries.size(), 4u);
                continue;
            }
            EXPECT_EQ(result.Error, std::errc::io_error);
            EXPECT_EQ(result.What,
                      "list " + dir.Path().string() + ": Input/output error (injected)");
            EXPECT_EQ(entries.size(), c.read);
        }
    }
}

} // namespace
