/*
 * Checks the month files and local copies of StepArchive in a fresh temporary folder per test. A
 * month file holds 31 days of 1440 minutes, with one 16-bit cell per minute stored low byte first.
 * Reading takes what the file has and zeros the rest. Writing creates the folder and a whole file,
 * and a failed write keeps the old file. Deletion removes only the regular files named like month
 * files, and local copies are numbered per name under Stridon2.
 */
#include "archive/StepArchive.h"
#include "platform/FileIo.h"
#include "platform/FolderListing.h"
#include "support/ProgramStateGuard.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

#include <climits>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

class StepArchiveTest : public ::testing::Test
{
protected:
    // Declared first, so it is built before and destroyed after the folder and archive below.
    ProgramStateGuard guard;

    // Bytes of a month file whose cell i holds (i % 1000) + 1.
    static std::string Pattern(std::size_t bytes)
    {
        // Each cell is written as two bytes, low byte first. A final odd byte is cut by the
        // resize, so 1001 bytes give 500 whole cells and one stray byte.
        std::string out;
        for (std::size_t i = 0; out.size() < bytes; ++i) {
            const unsigned v = static_cast<unsigned>(i % 1000) + 1;
            out.push_back(static_cast<char>(v & 0xFF));
            out.push_back(static_cast<char>(v >> 8));
        }
        out.resize(bytes);
        return out;
    }

    // Must stay declared before archive, which is built from dir.Path() in declaration order.
    TempDir dir;
    StepArchive archive{dir.Path()};
    MonthBuffer month;
};

TEST_F(StepArchiveTest, MonthFileNameAndLayout)
{
    // The year is padded to four digits and the month to two, so 987 becomes 0987.
    EXPECT_EQ(archive.MonthPath(2015, 5), dir / "Data/Pasu201505.BIN");
    EXPECT_EQ(archive.MonthPath(987, 12), dir / "Data/Pasu098712.BIN");

    month.SetCell(1, 0, 0x0102);
    month.SetCell(2, 61, 0xA0B0);
    month.SetCell(31, 1439, 0xFFFF);
    ASSERT_TRUE(archive.WriteMonth(2015, 5, month));
    const std::string bytes = TempDir::Read(archive.MonthPath(2015, 5));
    // 31 days x 1440 minutes x 2 bytes = 89280, whichever cells were set; one day spans 2880
    // bytes.
    ASSERT_EQ(bytes.size(), 89280u);
    EXPECT_EQ(bytes.substr(0, 2), "\x02\x01");                    // day 1, 00:00, low byte first
    // Day 2 starts at 2880, and minute 61 adds 122, so the cell is at offset 3002.
    EXPECT_EQ(bytes.substr(2880 + 2 * 61, 2), "\xB0\xA0");        // day 2, 01:01
    // 30 x 2880 + 2 x 1439 = 89278, the last two bytes of the file.
    EXPECT_EQ(bytes.substr(30 * 2880 + 2 * 1439, 2), "\xFF\xFF"); // day 31, 23:59
    // Three cells were set, so exactly six bytes are nonzero and every other cell was written as
    // zero.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\0'), 89280 - 6);
}

struct ReadCase {
    const char *name;
    std::size_t bytes; // file length; the cells hold the pattern as far as it goes
    bool folder;       // a folder in place of the file
    bool readable;
    // Count of leading cells expected to hold the pattern; every later cell must read as zero.
    std::size_t cellsFromFile;
};

TEST_F(StepArchiveTest, ReadsWhatTheFileHasAndZerosForTheRest)
{
    // A missing file and a folder read as failures, while an empty file reads as success with all
    // zeros. One byte is less than a cell. Bytes beyond 44640 cells are ignored.
    const ReadCase cases[] = {
        {"missing", 0, false, false, 0},      {"empty", 0, false, true, 0},
        {"oneByte", 1, false, true, 0},       {"short", 1001, false, true, 500},
        {"exact", 89280, false, true, 44640}, {"long", 89280 + 5000, false, true, 44640},
        {"folder", 0, true, false, 0},
    };
    for (const ReadCase &c : cases) {
        // Clears the previous case's file or folder so each case starts from nothing.
        std::filesystem::remove_all(dir / "Data");
        const auto path = archive.MonthPath(2020, 2);
        if (c.folder)
            std::filesystem::create_directories(path);
        else if (std::string(c.name) != "missing")
            dir.Write("Data/Pasu202002.BIN", Pattern(c.bytes));
        // Marks the buffer first, so the check proves ReadMonth clears it even when the read
        // fails.
        month.SetCell(5, 5, 1234); // stale content must go
        EXPECT_EQ(archive.ReadMonth(2020, 2, month), c.readable) << c.name;
        for (std::size_t i = 0; i < MonthBuffer::Cells; ++i) {
            // Maps a flat index to a day and minute, e.g. 1441 is day 2, minute 1.
            const int day = static_cast<int>(i / 1440) + 1, minute = static_cast<int>(i % 1440);
            const uint16_t want = i < c.cellsFromFile ? static_cast<uint16_t>(i % 1000 + 1) : 0;
            if (month.Cell(day, minute) != want) {
                ADD_FAILURE() << c.name << ": cell " << i << " is " << month.Cell(day, minute);
                // Stops at the first wrong cell so a broken case reports one line, not thousands.
                break;
            }
        }
    }
}

TEST_F(StepArchiveTest, FirstWriteCreatesTheFolderAndAFullFile)
{
    month.AddIntoCell(3, 600, 42);
    // Only one cell is set, yet the file is created with the Data folder and at full length.
    ASSERT_TRUE(archive.WriteMonth(2015, 4, month));
    EXPECT_EQ(std::filesystem::file_size(archive.MonthPath(2015, 4)), 89280u);
    MonthBuffer back;
    ASSERT_TRUE(archive.ReadMonth(2015, 4, back));
    EXPECT_EQ(back.Data(), month.Data());
}

TEST_F(StepArchiveTest, AddingSaturatesAndTwiceDoubles)
{
    struct {
        int start, add, result;
    } cases[] = {{0, 5, 5},
                 {100, 100, 200},
                 {65530, 5, 65535},
                 {65530, 10, 65535},
                 {65535, 1, 65535},
                 {0, 70000, 65535},
                 {10, -3, 7},
                 {2, -5, 0},
                 // Counts at the ends of the int range hold at the cell's limits.
                 {1, INT_MAX, 65535},
                 {65535, INT_MAX, 65535},
                 {65535, INT_MIN, 0},
                 {0, INT_MIN, 0}};
    for (const auto &c : cases) {
        month.SetCell(10, 100, static_cast<uint16_t>(c.start));
        // Sums clamp to the cell's range 0..65535, and negative counts subtract. Even INT_MIN or
        // INT_MAX added to a cell stays within that range.
        EXPECT_TRUE(month.AddIntoCell(10, 100, c.add));
        EXPECT_EQ(month.Cell(10, 100), c.result) << c.start << " + " << c.add;
    }
    // Outside the month nothing changes.
    EXPECT_FALSE(month.AddIntoCell(0, 0, 1));
    EXPECT_FALSE(month.AddIntoCell(32, 0, 1));
    EXPECT_FALSE(month.AddIntoCell(1, 1440, 1));
    EXPECT_FALSE(month.AddIntoCell(1, -1, 1));
    // Reading outside the month gives zero.
    EXPECT_EQ(month.Cell(0, 0), 0);

    // The same import twice doubles its counts, through the file.
    MonthBuffer once;
    once.AddIntoCell(1, 1, 300);
    for (int pass = 0; pass < 2; ++pass) {
        MonthBuffer m;
        // The result is not checked: on the first pass the file is missing and the buffer stays
        // zero. The second pass reads 300 back, adds 300 and writes 600.
        archive.ReadMonth(2015, 1, m);
        m.AddIntoCell(1, 1, once.Cell(1, 1));
        ASSERT_TRUE(archive.WriteMonth(2015, 1, m));
    }
    archive.ReadMonth(2015, 1, month);
    EXPECT_EQ(month.Cell(1, 1), 600);
}

TEST_F(StepArchiveTest, FailedWriteKeepsTheOldFile)
{
    month.SetCell(1, 1, 11);
    ASSERT_TRUE(archive.WriteMonth(2015, 5, month));
    const std::string before = TempDir::Read(archive.MonthPath(2015, 5));

    month.SetCell(1, 1, 22);
    const RecordingLog log;
    // Every file operation from here on fails, so both writes fail before either month file is
    // replaced or created.
    FileIo::FailAfter(0, true);
    EXPECT_FALSE(archive.WriteMonth(2015, 5, month));
    EXPECT_FALSE(archive.WriteMonth(2015, 6, month));
    // Cleared before the checks so reading the files back runs without injected faults.
    FileIo::ClearFaults();
    // Each failure says which file and why.
    EXPECT_EQ(log.Lines.size(), 2u);
    // The two log lines name each month file with the reason given for it.
    EXPECT_TRUE(log.Has(LogArea::Archive, {"Pasu201505.BIN", "(injected)"}));
    EXPECT_TRUE(log.Has(LogArea::Archive, {"Pasu201506.BIN", "Input/output error"}));
    EXPECT_EQ(TempDir::Read(archive.MonthPath(2015, 5)), before);
    EXPECT_FALSE(std::filesystem::exists(archive.MonthPath(2015, 6)));
}

TEST_F(StepArchiveTest, WriteFailsWhenTheFolderCannotBeMade)
{
    // A plain file named Data blocks making the folder; the write must fail and leave that file
    // untouched.
    dir.Write("Data", "a file where the folder belongs");
    EXPECT_FALSE(archive.WriteMonth(2015, 5, month));
    EXPECT_EQ(TempDir::Read(dir / "Data"), "a file where the folder belongs");
}

TEST_F(StepArchiveTest, LoadMonthTellsAMissingFileFromAnUnreadableOne)
{
    month.SetCell(1, 0, 9);
    ASSERT_TRUE(archive.WriteMonth(2015, 5, month));
    // A folder with the July month file's name, to make a file that exists but cannot be read.
    std::filesystem::create_directories(archive.MonthPath(2015, 7));
    struct Case {
        int monthNumber;
        std::error_code error; // of LoadMonth: a missing file is none
        bool read;             // what ReadMonth answers
    };
    // May exists, June is missing (no error, yet no read), and July is a folder (is_a_directory).
    // The failing cases' What starts with "read <path>: ".
    const Case cases[] = {
        {5, {}, true},
        {6, {}, false},
        {7, std::make_error_code(std::errc::is_a_directory), false},
    };
    for (const Case &c : cases) {
        MonthBuffer loaded;
        // Preset so the check below proves LoadMonth clears the buffer in every case.
        loaded.SetCell(2, 0, 1);
        const FileResult result = archive.LoadMonth(2015, c.monthNumber, loaded);
        EXPECT_EQ(result.Error, c.error) << c.monthNumber << ": " << result.What;
        if (c.error) {
            EXPECT_TRUE(result.What.starts_with(
                "read " + archive.MonthPath(2015, c.monthNumber).string() + ": "))
                << result.What;
        }
        EXPECT_EQ(loaded.Cell(1, 0), c.read ? 9 : 0);
        EXPECT_EQ(loaded.Cell(2, 0), 0);
        EXPECT_EQ(archive.ReadMonth(2015, c.monthNumber, loaded), c.read);
        EXPECT_EQ(loaded.Cell(1, 0), c.read ? 9 : 0);
    }
}

TEST_F(StepArchiveTest, DeleteArchiveRemovesOnlyMonthFiles)
{
    for (const char *name :
         {"Data/Pasu201504.BIN", "Data/Pasu201505.BIN", "Data/Pasu.BIN", "Data/notes.txt",
          "Data/pasu201506.bin", "Data/Pasu201507.BIN.old", "Stridon2/20150527.txt-001"})
        dir.Write(name, "x");
    // Only regular files named Pasu*.BIN, matched with case, are deleted. Pasu.BIN counts as one;
    // the folder, the link, the lower-case name and the .old suffix do not.
    std::filesystem::create_directories(dir / "Data/Pasu200001.BIN"); // a folder: kept
    // A link named like a month file is no month file of this archive: kept.
    std::filesystem::create_symlink(dir / "Data/notes.txt", dir / "Data/Pasu200002.BIN");

    const ArchiveDeletion deletion = archive.DeleteArchive();
    // Pasu201504, Pasu201505 and Pasu.BIN.
    EXPECT_EQ(deletion.Deleted, 3);
    EXPECT_TRUE(deletion.Failed.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Data"));
    for (const char *kept :
         {"Data/notes.txt", "Data/pasu201506.bin", "Data/Pasu201507.BIN.old",
          "Stridon2/20150527.txt-001", "Data/Pasu200001.BIN", "Data/Pasu200002.BIN"})
        EXPECT_TRUE(std::filesystem::exists(dir / kept)) << kept;
    for (const char *gone : {"Data/Pasu201504.BIN", "Data/Pasu201505.BIN", "Data/Pasu.BIN"})
        EXPECT_FALSE(std::filesystem::exists(dir / gone)) << gone;

    std::filesystem::remove_all(dir / "Data");
    // With no Data folder, nothing is deleted and no failure is reported.
    EXPECT_EQ(archive.DeleteArchive().Deleted, 0); // no folder is no error
}

TEST_F(StepArchiveTest, DeleteArchiveNamesTheMonthFilesThatStayed)
{
    dir.Write("Data/Pasu201504.BIN", "x");
    dir.Write("Data/Pasu201505.BIN", "x");
    // One removal gets through and the next fails, so one file is deleted and one stays.
    FileIo::FailAfter(1, true);
    const ArchiveDeletion deletion = archive.DeleteArchive();
    FileIo::ClearFaults();
    EXPECT_EQ(deletion.Deleted, 1);
    ASSERT_EQ(deletion.Failed.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(deletion.Failed[0]));
    // The file that stayed is named by its full path inside the archive folder.
    EXPECT_EQ(deletion.Failed[0].parent_path(), archive.Folder());
}

TEST_F(StepArchiveTest, AFolderNotReadToTheEndIsNoWholeDeletion)
{
    dir.Write("Data/Pasu201504.BIN", "x");
    dir.Write("Data/Pasu201505.BIN", "x");
    const RecordingLog log;
    // The listing yields one entry and then fails. Only that file is deleted, and the result
    // carries the listing's io_error with a log line.
    FolderListing::FailAfter(1);
    const ArchiveDeletion deletion = archive.DeleteArchive();
    EXPECT_EQ(deletion.Deleted, 1);
    EXPECT_TRUE(deletion.Failed.empty());
    EXPECT_EQ(deletion.Listing.Error, std::errc::io_error);
    EXPECT_TRUE(log.Has(LogArea::Archive, {"month files not all found", "Data"}));
    std::vector<std::filesystem::path> left;
    // The fault was spent by the last listing, so this one succeeds and finds the one file left.
    ASSERT_TRUE(archive.MonthFiles(left));
    EXPECT_EQ(left.size(), 1u);

    FolderListing::FailAfter(0);
    // A listing that fails at once returns false and empties the vector, which held one path
    // before.
    const FileResult listed = archive.MonthFiles(left);
    EXPECT_FALSE(listed);
    EXPECT_TRUE(left.empty());
    // A FileResult is true when it carries no error.
    EXPECT_TRUE(archive.DeleteArchive().Listing); // the next listing is whole again
}

TEST_F(StepArchiveTest, LocalCopiesAreNumberedUpTo099ThenOverwrite099)
{
    const auto dayFile = dir.Write("device/20150527.txt", "first");
    // Copies of one day file take -001 to -099 in turn, three digits with leading zeros.
    for (int n = 1; n <= 99; ++n) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "20150527.txt-%03d", n);
        const auto copy = archive.MakeLocalCopy(dayFile);
        ASSERT_EQ(copy, dir / "Stridon2" / expected) << n;
    }
    dir.Write("device/20150527.txt", "hundredth");
    // At 99 copies, the next copy overwrites -099 with the new content; -098 keeps the first and
    // no -100 appears.
    EXPECT_EQ(archive.MakeLocalCopy(dayFile), dir / "Stridon2/20150527.txt-099");
    EXPECT_EQ(TempDir::Read(dir / "Stridon2/20150527.txt-099"), "hundredth");
    EXPECT_EQ(TempDir::Read(dir / "Stridon2/20150527.txt-098"), "first");
    EXPECT_FALSE(std::filesystem::exists(dir / "Stridon2/20150527.txt-100"));
}

TEST_F(StepArchiveTest, LocalCopyTakesTheSmallestFreeNumber)
{
    dir.Write("Stridon2/A.PSO-001", "x");
    dir.Write("Stridon2/A.PSO-003", "x");
    dir.Write("Stridon2/B.PSO-002", "x");
    // Numbers are counted per name: A has 001 and 003 so gets 002, and B's only copy is 002 so it
    // gets 001.
    EXPECT_EQ(archive.LocalCopyPath("A.PSO"), dir / "Stridon2/A.PSO-002");
    EXPECT_EQ(archive.LocalCopyPath("B.PSO"), dir / "Stridon2/B.PSO-001");
}

TEST_F(StepArchiveTest, FailedLocalCopyGivesNoPath)
{
    // A missing source gives an empty path.
    EXPECT_EQ(archive.MakeLocalCopy(dir / "device/missing.txt"), std::filesystem::path());
    const auto dayFile = dir.Write("device/1.txt", "x");
    FileIo::FailAfter(0);
    // A copy that fails to write also gives an empty path and leaves no numbered file behind.
    EXPECT_EQ(archive.MakeLocalCopy(dayFile), std::filesystem::path());
    EXPECT_FALSE(std::filesystem::exists(dir / "Stridon2/1.txt-001"));
}

} // namespace
