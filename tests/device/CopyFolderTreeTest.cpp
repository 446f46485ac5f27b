// The folder copy of the factory set-up: the relative structure kept, folders created,
// files replaced, and a stop at the first file that cannot be copied with nothing torn.
#include "device/CopyFolderTree.h"

#include "platform/FileIo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace
{

// Every regular file below a folder, relative, with its content.
std::map<std::string, std::string> Files(const fs::path &folder)
{
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).generic_string()] =
                TempDir::Read(entry.path());
    }
    return files;
}

class CopyFolderTreeTest : public ::testing::Test
{
protected:
    // Clears any fault injected through FileIo so that it cannot carry over into the next test.
    void TearDown() override { FileIo::ClearFaults(); }
    TempDir source;
    TempDir target;
};

TEST_F(CopyFolderTreeTest, NestedTreeKeepsItsShapeAndReplacesFiles)
{
    source.Write("readme.txt", "hello");
    source.Write("music/a.mp3", "AAAA");
    source.Write("music/live/b.mp3", "BB");
    fs::create_directories(source / "empty/inner");
    // Longer than the new text, so a copy that overwrote in place without truncating would leave a
    // tail behind. keep.txt is not in the source and must survive, since the copy deletes nothing.
    target.Write("readme.txt", "old text that is longer");
    target.Write("keep.txt", "mine");

    const FileResult result = CopyFolderTree(source.Path(), target.Path());
    ASSERT_TRUE(result) << result.What;
    const std::map<std::string, std::string> expected = {{"keep.txt", "mine"},
                                                         {"music/a.mp3", "AAAA"},
                                                         {"music/live/b.mp3", "BB"},
                                                         {"readme.txt", "hello"}};
    EXPECT_EQ(Files(target.Path()), expected);
    // Empty folders are created in the target too, though they hold no file.
    EXPECT_TRUE(fs::is_directory(target / "empty/inner"));
}

TEST_F(CopyFolderTreeTest, EmptyFolderCopiesNothing)
{
    EXPECT_TRUE(CopyFolderTree(source.Path(), target.Path()));
    EXPECT_TRUE(fs::is_empty(target.Path()));
}

TEST_F(CopyFolderTreeTest, MissingSourceFailsAndSaysWhich)
{
    const FileResult result = CopyFolderTree(source / "nowhere", target.Path());
    EXPECT_FALSE(result);
    EXPECT_NE(result.What.find("nowhere"), std::string::npos) << result.What;
    // The failed copy must not have created anything in the target.
    EXPECT_TRUE(fs::is_empty(target.Path()));
}

TEST_F(CopyFolderTreeTest, UnreadableFileStopsTheCopyAndLeavesNothingTorn)
{
    source.Write("a.txt", "first");
    // A link to nothing cannot be read, whoever runs the test.
    fs::create_symlink(source / "missing", source / "b.txt");
    source.Write("c.txt", "third");
    const FileResult result = CopyFolderTree(source.Path(), target.Path());
    EXPECT_FALSE(result);
    EXPECT_NE(result.What.find("b.txt"), std::string::npos) << result.What;
    const std::map<std::string, std::string> expected = {{"a.txt", "first"}};
    EXPECT_EQ(Files(target.Path()), expected); // sorted order: stopped at b, c not reached
}

TEST_F(CopyFolderTreeTest, FailedWriteKeepsTheOldFileWhole)
{
    source.Write("a.txt", "new a");
    source.Write("b.txt", "new b");
    target.Write("b.txt", "old b");
    // With this fault, a.txt is written and the write of b.txt fails. The expected map needs the
    // old b.txt whole, so the failed write must leave it untouched.
    FileIo::FailAfter(1, true);
    EXPECT_FALSE(CopyFolderTree(source.Path(), target.Path()));
    // Cleared before the read-back so that the check runs with no fault injected.
    FileIo::ClearFaults();
    const std::map<std::string, std::string> expected = {{"a.txt", "new a"}, {"b.txt", "old b"}};
    EXPECT_EQ(Files(target.Path()), expected);
}

TEST_F(CopyFolderTreeTest, FileWhereAFolderMustGoStopsTheCopy)
{
    source.Write("docs/a.txt", "a");
    target.Write("docs", "a file, not a folder");
    const FileResult result = CopyFolderTree(source.Path(), target.Path());
    EXPECT_FALSE(result);
    // The copy fails instead of replacing the file with a folder, and the file keeps its content.
    EXPECT_EQ(TempDir::Read(target / "docs"), "a file, not a folder");
}

} // namespace
