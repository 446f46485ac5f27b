/*
 * Checks FileIo, whose writes, appends, copies and removals return a FileResult: false on failure,
 * with an error code and a What text naming the action, the path and the cause. A fault seam makes
 * writes fail after a set number of operations, once or for good, and can make the folder flush
 * after a rename fail. Tests reset the seam with ClearFaults between cases. WriteAtomic replaces
 * the target whole through a temporary file and a rename, keeps the replaced file's mode and
 * writes through symbolic links without replacing them. The helpers below read modes and work out
 * what the creation mask gives a new file.
 */
#include "platform/FileIo.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

class FileIoTest : public ::testing::Test
{
protected:
    ProgramStateGuard guard;
    TempDir dir;
};

// An okCount of -1 arms no fault. Otherwise okCount writes succeed before the failure, which
// repeats when persistent is set.
struct SeamCase {
    const char *name;
    int okCount;
    bool persistent;
    std::vector<bool> results; // of five writes in a row
};

TEST_F(FileIoTest, FaultSeamFailsOnceOrForGood)
{
    const SeamCase cases[] = {
        {"noFault", -1, false, {true, true, true, true, true}},
        {"firstOnce", 0, false, {false, true, true, true, true}},
        {"thirdOnce", 2, false, {true, true, false, true, true}},
        {"firstForGood", 0, true, {false, false, false, false, false}},
        {"thirdForGood", 2, true, {true, true, false, false, false}},
    };
    for (const SeamCase &c : cases) {
        FileIo::ClearFaults();
        if (c.okCount >= 0)
            FileIo::FailAfter(c.okCount, c.persistent);
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            const auto path = dir / ("f" + std::to_string(i));
            EXPECT_EQ(static_cast<bool>(FileIo::WriteAtomic(path, "new")), c.results[i])
                << c.name << " #" << i;
            EXPECT_EQ(std::filesystem::exists(path), c.results[i]) << c.name << " #" << i;
            std::filesystem::remove(path);
        }
        // Failed writes count as operations too, so every case counts five.
        EXPECT_EQ(FileIo::OperationCount(), 5) << c.name;
    }
}

TEST_F(FileIoTest, EveryKindOfWriteGoesThroughTheSeam)
{
    const auto target = dir.Write("target", "old");
    const auto source = dir.Write("source", "src");
    const std::vector<std::pair<const char *, std::function<FileResult()>>> writes = {
        {"WriteAtomic", [&] { return FileIo::WriteAtomic(target, "new"); }},
        {"Append", [&] { return FileIo::Append(target, "more"); }},
        {"Copy", [&] { return FileIo::Copy(source, target); }},
        {"Remove", [&] { return FileIo::Remove(target); }},
    };
    for (const auto &[name, write] : writes) {
        // Armed again for each write, since a one-time failure is used up by the write before.
        FileIo::FailAfter(0);
        const FileResult result = write();
        EXPECT_FALSE(result) << name;
        EXPECT_EQ(result.Error, std::errc::io_error) << name;
        EXPECT_NE(result.What.find(target.string()), std::string::npos) << result.What;
        EXPECT_TRUE(result.What.ends_with("(injected)")) << result.What;
        EXPECT_EQ(TempDir::Read(target), "old") << name;
    }
}

// Each What starts with the action and the path, followed by the system's reason. For the full
// folder, only the prefix is checked.
TEST_F(FileIoTest, FailuresSayWhatFailedAndWhy)
{
    const auto missing = dir / "no such folder" / "file";
    const auto folder = dir / "full";
    std::filesystem::create_directories(folder / "inside");
    struct Case {
        const char *name;
        std::function<FileResult()> operation;
        std::errc error;
        std::string what;
    };
    const Case cases[] = {
        {"write into a missing folder", [&] { return FileIo::WriteAtomic(missing, "x"); },
         std::errc::no_such_file_or_directory,
         "create a temporary file for " + missing.string() + ": No such file or directory"},
        {"rename over a folder", [&] { return FileIo::WriteAtomic(folder, "x"); },
         std::errc::is_a_directory, "rename " + folder.string() + ": Is a directory"},
        {"append to a folder", [&] { return FileIo::Append(folder, "x"); },
         std::errc::is_a_directory, "open " + folder.string() + ": Is a directory"},
        {"copy a missing file", [&] { return FileIo::Copy(missing, dir / "copy"); },
         std::errc::no_such_file_or_directory,
         "read " + missing.string() + ": No such file or directory"},
        {"remove a full folder", [&] { return FileIo::Remove(folder); },
         std::errc::directory_not_empty, "remove " + folder.string() + ": "},
    };
    for (const Case &c : cases) {
        const FileResult result = c.operation();
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(result.Error, c.error) << c.name << ": " << result.Error.message();
        EXPECT_TRUE(result.What.starts_with(c.what)) << c.name << ": " << result.What;
    }
    const FileResult done = FileIo::WriteAtomic(dir / "fine", "x");
    EXPECT_TRUE(done);
    EXPECT_TRUE(done.What.empty());
}

TEST_F(FileIoTest, AFolderThatCannotBeFlushedAfterTheRenameIsAFailure)
{
    struct Case {
        int error;
        bool done; // file systems that cannot flush a folder at all
    };
    // Only EIO and ENOSPC fail the write, and the other three errors are taken as done.
    const Case cases[] = {
        {EIO, false}, {ENOSPC, false}, {EINVAL, true}, {ENOTSUP, true}, {EROFS, true},
    };
    const auto path = dir.Write("CLOCK.TXT", "old");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        FileIo::FolderFlushFails(c.error);
        const FileResult result = FileIo::WriteAtomic(path, "new " + std::to_string(c.error));
        EXPECT_EQ(static_cast<bool>(result), c.done) << result.What;
        // Renamed either way: the new content is what the file holds now.
        EXPECT_EQ(TempDir::Read(path), "new " + std::to_string(c.error));
        if (c.done)
            continue;
        EXPECT_EQ(result.Error, std::error_code(c.error, std::generic_category()));
        EXPECT_TRUE(result.What.starts_with("flush the folder of " + path.string() + ": "))
            << result.What;
        EXPECT_TRUE(result.What.ends_with("the new content is in place but may not be on the "
                                          "disk yet"))
            << result.What;
    }
    // The seam lets the first writes through when asked.
    FileIo::FolderFlushFails(EIO, 2);
    // With a count of 2, the first two writes flush and the next two fail until ClearFaults.
    std::vector<bool> flushed;
    for (int i = 0; i < 4; ++i)
        flushed.push_back(static_cast<bool>(FileIo::WriteAtomic(path, "write")));
    EXPECT_EQ(flushed, (std::vector<bool>{true, true, false, false}));
    FileIo::ClearFaults();
    EXPECT_TRUE(FileIo::WriteAtomic(path, "again"));
}

TEST_F(FileIoTest, WriteAtomicReplacesWholeAndLeavesNoTemporaryFile)
{
    // A 100000-byte file replaced by five bytes keeps no leftover tail, and the folder holds only
    // that file afterwards.
    const auto path = dir.Write("file", std::string(100000, 'o'));
    ASSERT_TRUE(FileIo::WriteAtomic(path, "short"));
    EXPECT_EQ(TempDir::Read(path), "short");
    int entries = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(FileIoTest, WriteAtomicSetsTheExecutableBitOnlyWhenAsked)
{
    using std::filesystem::perms;
    ASSERT_TRUE(FileIo::WriteAtomic(dir / "plain", "x"));
    ASSERT_TRUE(FileIo::WriteAtomic(dir / "program", "x", true));
    EXPECT_EQ(std::filesystem::status(dir / "plain").permissions() & perms::owner_exec,
              perms::none);
    EXPECT_EQ(std::filesystem::status(dir / "program").permissions() & perms::owner_exec,
              perms::owner_exec);
}

// Keeps the set-id and sticky bits along with the permissions, so 04755 and 0755 differ. A failed
// stat gives 0.
mode_t ModeOf(const std::filesystem::path &path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool IsLink(const std::filesystem::path &path)
{
    // symlink_status looks at the link itself, not at what it points to.
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path));
}

// The permission bits of a new file: what the creation mask leaves of `wanted`.
mode_t NewFileMode(mode_t wanted)
{
    // umask reports the mask only by setting a new one, so it is set to 0 and the old mask is put
    // straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With mask 022, 0666 gives 0644 and 0777 gives 0755.
    return wanted & ~mask;
}

// How the file is written to: by its name, or through a symbolic link.
enum class Link { None, Relative, Absolute, TwoInARow };

struct ReplaceCase {
    const char *name;
    std::optional<mode_t> oldMode; // of the file replaced; none: missing
    Link link;
    bool executable;
    mode_t expected;
};

TEST_F(FileIoTest, AReplacedFileKeepsItsModeAndALinkKeepsPointingAtIt)
{
    // A replaced file keeps its mode, and asking for a program adds an execute bit beside each
    // read bit, so 0640 becomes 0750. Set-id bits are dropped, so 04755 becomes 0755, and a
    // missing file gets what the mask leaves.
    const ReplaceCase cases[] = {
        {"private", 0600, Link::None, false, 0600},
        {"groupReadable", 0640, Link::None, false, 0640},
        {"missing", std::nullopt, Link::None, false, NewFileMode(0666)},
        {"missingProgram", std::nullopt, Link::None, true, NewFileMode(0777)},
        {"privateProgram", 0700, Link::None, true, 0700},
        {"programMadeExecutable", 0640, Link::None, true, 0750},
        {"setIdBitsDropped", 04755, Link::None, false, 0755},
        {"relativeLink", 0600, Link::Relative, false, 0600},
        {"absoluteLink", 0640, Link::Absolute, false, 0640},
        {"twoLinksInARow", 0600, Link::TwoInARow, false, 0600},
        {"linkToProgram", 0700, Link::Relative, true, 0700},
        {"danglingLinkCreatesTarget", std::nullopt, Link::Relative, false, NewFileMode(0666)},
    };
    for (const ReplaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = dir / c.name;
        // Each case gets its own folder, with real and links side by side.
        std::filesystem::create_directories(folder / "real");
        std::filesystem::create_directories(folder / "links");
        const auto target = folder / "real" / "target";
        if (c.oldMode) {
            dir.Write((std::filesystem::path(c.name) / "real" / "target").string(), "old");
            ASSERT_EQ(::chmod(target.c_str(), *c.oldMode), 0);
        }
        // A relative link resolves from the folder of the link, not the current one.
        const auto link = folder / "links" / "settings.ini";
        std::filesystem::path written = target;
        // written is the name handed to WriteAtomic, while target is always the real file checked
        // afterwards.
        switch (c.link) {
        case Link::None:
            break;
        case Link::Relative:
            std::filesystem::create_symlink("../real/target", link);
            written = link;
            break;
        case Link::Absolute:
            std::filesystem::create_symlink(target, link);
            written = link;
            break;
        // first points to links/settings.ini, which points on to real/target, so two links are
        // followed.
        case Link::TwoInARow:
            std::filesystem::create_symlink("../real/target", link);
            written = folder / "first";
            std::filesystem::create_symlink("links/settings.ini", written);
            break;
        }
        ASSERT_TRUE(FileIo::WriteAtomic(written, "new", c.executable));
        EXPECT_EQ(TempDir::Read(target), "new");
        EXPECT_EQ(ModeOf(target), c.expected) << std::oct << ModeOf(target);
        if (c.link != Link::None) {
            EXPECT_TRUE(IsLink(written)) << "the link was replaced by a file";
            EXPECT_TRUE(IsLink(link));
        }
        // Nothing is left beside the target.
        int entries = 0;
        for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(folder / "real"))
            ++entries;
        EXPECT_EQ(entries, 1);
    }
}

// a and b point at each other, so the write fails with too many link levels and both links stay as
// they were.
TEST_F(FileIoTest, ALinkThatLeadsInACircleIsAFailure)
{
    const auto a = dir / "a";
    std::filesystem::create_symlink("b", a);
    std::filesystem::create_symlink("a", dir / "b");
    const FileResult result = FileIo::WriteAtomic(a, "new");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Error, std::errc::too_many_symbolic_link_levels) << result.What;
    EXPECT_TRUE(IsLink(a));
    EXPECT_TRUE(IsLink(dir / "b"));
}

// Whether written through the target or its link, the copy gets the target's 0600 rather than the
// source's 0644.
TEST_F(FileIoTest, ACopyKeepsTheModeOfTheFileItReplacesAndItsLink)
{
    const auto source = dir.Write("source", "copied");
    ASSERT_EQ(::chmod(source.c_str(), 0644), 0);
    const auto target = dir.Write("target", "old");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    std::filesystem::create_symlink("target", dir / "link");
    for (const char *to : {"target", "link"}) {
        SCOPED_TRACE(to);
        ASSERT_TRUE(FileIo::Copy(source, dir / to));
        EXPECT_EQ(TempDir::Read(target), "copied");
        EXPECT_EQ(ModeOf(target), 0600u) << std::oct << ModeOf(target);
        EXPECT_TRUE(IsLink(dir / "link"));
    }
}

// WriteUnflushed gives the written file the mode of the file named last, the one it will later
// replace. When that file is missing, the written file gets the mode of a new file.
TEST_F(FileIoTest, AFileWrittenToReplaceAnotherLaterGetsItsMode)
{
    const auto month = dir.Write("month", "old");
    ASSERT_EQ(::chmod(month.c_str(), 0600), 0);
    // Left over by an earlier change with other bits.
    const auto waiting = dir.Write(".month.new", "leftover");
    ASSERT_EQ(::chmod(waiting.c_str(), 0666), 0);
    ASSERT_TRUE(FileIo::WriteUnflushed(waiting, "new", month));
    EXPECT_EQ(ModeOf(waiting), 0600u) << std::oct << ModeOf(waiting);
    ASSERT_TRUE(FileIo::WriteUnflushed(dir / ".fresh.new", "new", dir / "fresh"));
    EXPECT_EQ(ModeOf(dir / ".fresh.new"), NewFileMode(0666)) << std::oct;
}

// Removing a missing file succeeds, a failed copy leaves no target, and a failed write over a
// folder leaves the folder's contents in place.
TEST_F(FileIoTest, FailuresOfTheFileSystemAreResults)
{
    std::filesystem::create_directory(dir / "folder");
    dir.Write("folder/inside", "keep");
    EXPECT_FALSE(FileIo::WriteAtomic(dir / "folder", "x"));       // a folder in the way
    EXPECT_FALSE(FileIo::WriteAtomic(dir / "no/such/file", "x")); // no folder
    EXPECT_FALSE(FileIo::Copy(dir / "missing", dir / "copy"));
    EXPECT_FALSE(std::filesystem::exists(dir / "copy"));
    EXPECT_TRUE(FileIo::Remove(dir / "missing")); // already gone counts as removed
    EXPECT_EQ(TempDir::Read(dir / "folder/inside"), "keep");
}

// The first append creates the file, and the second adds to its end.
TEST_F(FileIoTest, AppendCreatesAndExtends)
{
    const auto path = dir / "log";
    ASSERT_TRUE(FileIo::Append(path, "a"));
    ASSERT_TRUE(FileIo::Append(path, "bc"));
    EXPECT_EQ(TempDir::Read(path), "abc");
}

} // namespace
