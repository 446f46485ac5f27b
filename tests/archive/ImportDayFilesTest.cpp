/*
 * The tests put day files in a drive folder, run ImportDayFiles, and then check four things: the
 * month archive's per-minute cells, the summary counters and the settings file, the numbered local
 * copies, and which files remain on the drive. A text file spreads each line's steps over its
 * inclusive minute range, with the remainder going to the first minute; a binary .PSO file adds
 * its minutes one by one. Cells stop at 65535 while the counters keep the device's counts up to
 * INT_MAX. Files that are refused, or that cannot be copied, stay on the drive and are reported
 * once with CollectionError.
 */
#include "archive/ImportDayFiles.h"

#include "ImportFixture.h"
#include "app/MessageCatalogue.h"
#include "archive/ImportTextDayFile.h"
#include "archive/MonthMerge.h"
#include "platform/FolderListing.h"
#include "support/RecordingLog.h"

#include <climits>
#include <gtest/gtest.h>

namespace
{

using DayFileImport = ImportFixture;

// The single message a collection reports when a day file cannot be taken.
const std::u16string CollectionError = u"### Data Collection Error ###";

struct TextCase {
    const char *content;
    std::map<int, int> minutes; // minute of 27 May 2015 -> steps
    int steps;
    int period;
};

class TextDayFileCases : public ImportFixture, public ::testing::WithParamInterface<TextCase>
{
};

// One text day file for 27 May 2015. Its cells must match the case's map exactly, their sum must
// equal the reported steps, and the file must leave the drive without a message.
TEST_P(TextDayFileCases, SpreadsStepsOverTheMinutes)
{
    const TextCase c = GetParam();
    OnDrive("20150527.txt", c.content);
    ImportContext context = Context();
    const ImportResult result = ImportDayFiles(drive, context);
    EXPECT_EQ(result, (ImportResult{1, c.steps, c.period}));
    EXPECT_EQ(summary.TotalSteps, c.steps);
    EXPECT_EQ(summary.TotalPeriod, c.period);
    MonthBuffer may;
    archive.ReadMonth(2015, 5, may);
    int total = 0;
    for (int m = 0; m < 1440; ++m) {
        const auto expected = c.minutes.find(m);
        EXPECT_EQ(may.Cell(27, m), expected == c.minutes.end() ? 0 : expected->second)
            << "minute " << m;
        total += may.Cell(27, m);
    }
    EXPECT_EQ(total, c.steps);
    EXPECT_FALSE(std::filesystem::exists(drive / "20150527.txt"));
    EXPECT_TRUE(messages.empty());
}

// 10 steps over 10:00–10:02 give 4, 3, 3, with the remainder on the first minute. An hour of 24
// and a zero-step line add neither steps nor period. Garbage and blank lines are skipped, CRLF and
// single-digit hours are read, and a last line without a newline counts. Two lines on one minute
// add to 11 with a period of 2.
INSTANTIATE_TEST_SUITE_P(
    Table, TextDayFileCases,
    ::testing::Values(TextCase{"10:00~10:00 5\n", {{600, 5}}, 5, 1},
                      TextCase{"10:00~10:02 10\n", {{600, 4}, {601, 3}, {602, 3}}, 10, 3},
                      TextCase{"24:00~24:10 5\n10:00~10:05 0\n", {}, 0, 0},
                      TextCase{"garbage\n\n1:00~1:01 3\r\n", {{60, 2}, {61, 1}}, 3, 2},
                      TextCase{"23:59~23:59 7", {{1439, 7}}, 7, 1},
                      TextCase{"10:00~10:00 5\n10:00~10:00 6\n", {{600, 11}}, 11, 2}));

// Names need eight digits and a year from 2012 on; the extension matches in any case. A folder
// named like a day file is ignored. Two files are taken: 5 + 9 = 14 steps in 2 minutes.
TEST_F(DayFileImport, ExtensionsInAnyCaseAndNamesChecked)
{
    OnDrive("20150527.TXT", "10:00~10:00 5\n");
    OnDrive("20110527.txt", "10:00~10:00 5\n"); // year before 2012: not taken
    OnDrive("2015057.txt", "10:00~10:00 5\n");  // 11 characters: not taken
    OnDrive("20150528.pso", BinaryDay({{0, 9}}));
    OnDrive("2015052.PSO", BinaryDay({{0, 9}})); // 11 characters: not taken
    std::filesystem::create_directories(drive / "20150529.txt");
    ImportContext context = Context();
    const ImportResult result = ImportDayFiles(drive, context);
    EXPECT_EQ(result, (ImportResult{2, 14, 2}));
    EXPECT_EQ(Cell(2015, 5, 27, 600), 5);
    EXPECT_EQ(Cell(2015, 5, 28, 0), 9);
    EXPECT_TRUE(std::filesystem::exists(drive / "20110527.txt"));
    EXPECT_TRUE(std::filesystem::exists(drive / "2015057.txt"));
    EXPECT_TRUE(std::filesystem::exists(drive / "2015052.PSO"));
    EXPECT_FALSE(std::filesystem::exists(drive / "20150527.TXT"));
    EXPECT_TRUE(messages.empty());
    // The local copies keep the device's names.
    EXPECT_EQ(TempDir::Read(work / "Stridon2" / "20150527.TXT-001"), "10:00~10:00 5\n");
    EXPECT_TRUE(std::filesystem::exists(work / "Stridon2" / "20150528.pso-001"));
}

// 23:50 through 00:10 inclusive is 10 minutes in May and 11 in June. 42 / 21 = 2 steps in each
// minute.
TEST_F(DayFileImport, PeriodAcrossMidnightGoesOnInTheNextMonth)
{
    // 23:50 to 00:10 is 21 minutes: 10 on 31 May, 11 on 1 June; 42 steps, 2 a minute.
    OnDrive("20150531.txt", "23:50~00:10 42\n");
    ImportContext context = Context();
    EXPECT_EQ(ImportDayFiles(drive, context), (ImportResult{1, 42, 21}));
    for (int m = 1430; m < 1440; ++m)
        EXPECT_EQ(Cell(2015, 5, 31, m), 2);
    for (int m = 0; m <= 10; ++m)
        EXPECT_EQ(Cell(2015, 6, 1, m), 2);
    EXPECT_EQ(Cell(2015, 6, 1, 11), 0);
    // 89280 = 31 × 1440 × 2. The new June file has room for 31 days of two-byte cells, although
    // June has 30.
    EXPECT_EQ(std::filesystem::file_size(archive.MonthPath(2015, 6)), 89280u);
}

// 10:00 to 09:59 is 840 minutes on 31 December and 600 on 1 January. 1441 / 1440 leaves 1 step
// over.
TEST_F(DayFileImport, PeriodAcrossTheYearEndAndAWholeDay)
{
    // End one minute before the start: the whole day from 10:00 on, 1440 minutes.
    OnDrive("20151231.txt", "10:00~09:59 1441\n");
    ImportContext context = Context();
    EXPECT_EQ(ImportDayFiles(drive, context), (ImportResult{1, 1441, 1440}));
    EXPECT_EQ(Cell(2015, 12, 31, 600), 2); // the remainder step goes to the first minute
    EXPECT_EQ(Cell(2015, 12, 31, 601), 1);
    EXPECT_EQ(Cell(2015, 12, 31, 599), 0);
    EXPECT_EQ(Cell(2016, 1, 1, 0), 1);
    EXPECT_EQ(Cell(2016, 1, 1, 599), 1);
    EXPECT_EQ(Cell(2016, 1, 1, 600), 0);
}

// Steps 1 + 300 + 65535 = 65836. The period counts the 3 minutes that have steps.
TEST_F(DayFileImport, BinaryFileAddsEveryMinuteAndCountsMinutesWithSteps)
{
    OnDrive("20150527.PSO", BinaryDay({{0, 1}, {61, 300}, {1439, 65535}}));
    ImportContext context = Context();
    EXPECT_EQ(ImportDayFiles(drive, context), (ImportResult{1, 65836, 3}));
    EXPECT_EQ(Cell(2015, 5, 27, 0), 1);
    EXPECT_EQ(Cell(2015, 5, 27, 61), 300);
    EXPECT_EQ(Cell(2015, 5, 27, 1439), 65535);
}

// 65000 + 1000 fills the cell to 65535, while TotalSteps keeps the full 66000.
TEST_F(DayFileImport, CellsSaturateAt65535)
{
    OnDrive("20150527.PSO", BinaryDay({{5, 65000}}));
    OnDrive("20150527.txt", "0:05~0:05 1000\n");
    ImportContext context = Context();
    ImportDayFiles(drive, context);
    EXPECT_EQ(Cell(2015, 5, 27, 5), 65535);
    // The counters still hold what the device counted.
    EXPECT_EQ(summary.TotalSteps, 66000);
}

TEST_F(DayFileImport, HugeStepCountsSaturateTheCellsAndStopTheCounters)
{
    summary.TotalSteps = 5;
    summary.Missions[0].Status = 1;
    // Adding 2147483647 to this passes INT_MAX, so the counter must stop at INT_MAX rather than
    // wrap.
    summary.Missions[0].CurSteps = 2147483000;
    // The second line lands on a cell that is already full.
    OnDrive("20150527.txt", "10:00~10:00 2147483647\n10:00~10:00 2147483647\n"
                            "11:00~11:59 2147483647\n");
    ImportContext context = Context();
    ImportDayFiles(drive, context);
    EXPECT_EQ(Cell(2015, 5, 27, 600), 65535);
    for (int minute = 660; minute < 720; ++minute)
        EXPECT_EQ(Cell(2015, 5, 27, minute), 65535) << minute;
    EXPECT_EQ(summary.TotalSteps, INT_MAX);
    // Period 1 + 1 + 60 = 62. Every minute of 11:00–11:59 gets far more than 65535 steps, so each
    // of those cells is full.
    EXPECT_EQ(summary.TotalPeriod, 62);
    EXPECT_EQ(summary.Missions[0].CurSteps, INT_MAX);
    EXPECT_EQ(settingsFile.ReadInt("Summary", "TotalSteps", 0), INT_MAX);
}

struct BadBinary {
    const char *name;
    std::size_t size;
};

// Each case is a binary file one byte short of 3072, one byte over, empty, or named with month 13,
// day 00 or no digits.
class BadBinaryFiles : public ImportFixture, public ::testing::WithParamInterface<BadBinary>
{
};

// Nothing is imported: the file stays on the drive, one message is shown, no Data folder appears,
// and the settings file has no TotalSteps key, so the default -1 comes back.
TEST_P(BadBinaryFiles, StayOnTheDeviceAndAreReported)
{
    const BadBinary c = GetParam();
    std::string bytes = BinaryDay({{0, 7}});
    bytes.resize(c.size, '\x01');
    OnDrive(c.name, bytes);
    ImportContext context = Context();
    EXPECT_EQ(ImportDayFiles(drive, context), (ImportResult{0, 0, 0}));
    EXPECT_TRUE(std::filesystem::exists(drive / c.name));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CollectionError);
    EXPECT_FALSE(std::filesystem::exists(work / "Data")) << "no month file written";
    EXPECT_EQ(settingsFile.ReadInt("Summary", "TotalSteps", -1), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadBinaryFiles,
    ::testing::Values(BadBinary{"20150527.PSO", 3071}, BadBinary{"20150527.PSO", 3073},
                      BadBinary{"20150527.PSO", 0}, BadBinary{"20151327.PSO", 3072},
                      BadBinary{"20150500.PSO", 3072}, BadBinary{"abcdefgh.PSO", 3072}));

// Only missions with Status 1 take the new counts. Mission B keeps its 7, and no B_ keys reach the
// settings file.
TEST_F(DayFileImport, CountersOfRunningMissionsOnly)
{
    summary.TotalSteps = 100;
    summary.TotalPeriod = 10;
    summary.Missions[0].Status = 1;
    summary.Missions[0].CurSteps = 5;
    summary.Missions[0].CurPeriodM = 1;
    summary.Missions[1].CurSteps = 7; // not running
    OnDrive("20150527.txt", "10:00~10:02 10\n");
    ImportContext context = Context();
    EXPECT_EQ(ImportDayFiles(drive, context), (ImportResult{1, 10, 3}));
    EXPECT_EQ(summary.TotalSteps, 110);
    EXPECT_EQ(summary.TotalPeriod, 13);
    EXPECT_EQ(summary.Missions[0].CurSteps, 15);
    EXPECT_EQ(summary.Missions[0].CurPeriodM, 4);
    EXPECT_EQ(summary.Missions[1].CurSteps, 7);
    EXPECT_EQ(settingsFile.ReadInt("Summary", "TotalSteps", -1), 110);
    EXPECT_EQ(settingsFile.ReadInt("Summary", "TotalPeriod", -1), 13);
    EXPECT_EQ(settingsFile.ReadInt("Mission", "A_CurSteps", -1), 15);
    EXPECT_EQ(settingsFile.ReadInt("Mission", "A_CurPeriodM", -1), 4);
    EXPECT_EQ(settingsFile.ReadInt("Mission", "B_CurSteps", -1), -1);
    EXPECT_EQ(settingsFile.ReadInt("Mission", "B_CurPeriodM", -1), -1);
}

// With no running mission, only the Summary section is written.
TEST_F(DayFileImport, NoMissionRunningWritesOnlyTheTotals)
{
    OnDrive("20150527.txt", "10:00~10:00 5\n");
    ImportContext context = Context();
    ImportDayFiles(drive, context);
    EXPECT_EQ(TempDir::Read(work / "Stridon2.INI"), "[Summary]\nTotalSteps=5\nTotalPeriod=1\n");
}

// The second file differs from the first, so its 5 at 10:00 add to the first one's 5. Each take
// keeps its own numbered copy.
TEST_F(DayFileImport, SameDayTwiceAddsAndCopiesAreNumbered)
{
    ImportContext context = Context();
    OnDrive("20150527.txt", "10:00~10:00 5\n");
    ImportDayFiles(drive, context);
    // The device wrote the day's file anew: its counts add to what the day holds.
    OnDrive("20150527.txt", "10:00~10:00 5\n11:00~11:00 1\n");
    ImportDayFiles(drive, context);
    EXPECT_EQ(Cell(2015, 5, 27, 600), 10);
    EXPECT_EQ(Cell(2015, 5, 27, 660), 1);
    EXPECT_TRUE(std::filesystem::exists(work / "Stridon2" / "20150527.txt-001"));
    EXPECT_TRUE(std::filesystem::exists(work / "Stridon2" / "20150527.txt-002"));
}

// Identical bytes are known as taken already: the file is deleted, nothing is counted, and no copy
// -002 is made.
TEST_F(DayFileImport, AFileTakenBeforeIsDeletedNotCountedAgain)
{
    ImportContext context = Context();
    OnDrive("20150527.txt", "10:00~10:00 5\n");
    ASSERT_EQ(ImportDayFiles(drive, context).Files, 1);
    // The same file again, as a collection cut short before its delete leaves it.
    OnDrive("20150527.txt", "10:00~10:00 5\n");
    EXPECT_EQ(ImportDayFiles(drive, context), (ImportResult{}));
    EXPECT_FALSE(std::filesystem::exists(drive / "20150527.txt"));
    EXPECT_EQ(Cell(2015, 5, 27, 600), 5);
    EXPECT_EQ(summary.TotalSteps, 5);
    EXPECT_FALSE(std::filesystem::exists(work / "Stridon2" / "20150527.txt-002"));
    EXPECT_TRUE(messages.empty());
}

// With -001 through -099 present, the new copy goes to -099. Its shorter text replaces the old one
// entirely, and -098 is untouched.
TEST_F(DayFileImport, HundredthCopyOverwrites099)
{
    char suffix[8];
    for (int n = 1; n <= 99; ++n) {
        std::snprintf(suffix, sizeof suffix, "-%03d", n);
        dir.Write("work/Stridon2/20150527.txt" + std::string(suffix), "old copy, longer than new");
    }
    OnDrive("20150527.txt", "10:00~10:00 5\n");
    ImportContext context = Context();
    EXPECT_EQ(ImportDayFiles(drive, context).Files, 1);
    EXPECT_EQ(TempDir::Read(work / "Stridon2" / "20150527.txt-099"), "10:00~10:00 5\n");
    EXPECT_EQ(TempDir::Read(work / "Stridon2" / "20150527.txt-098"), "old copy, longer than new");
}

// A regular file where the copy folder belongs makes the copy fail with "Not a directory". The day
// file stays on the drive, is reported once, and no cell changes.
TEST_F(DayFileImport, CopyThatCannotBeWrittenKeepsTheFile)
{
    dir.Write("work/Stridon2", "a file where the copy folder belongs");
    OnDrive("20150527.txt", "10:00~10:00 5\n");
    ImportContext context = Context();
    ImportResult expected;
    expected.ArchiveError = "Not a directory";
    EXPECT_EQ(ImportDayFiles(drive, context), expected);
    EXPECT_TRUE(std::filesystem::exists(drive / "20150527.txt"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CollectionError);
    EXPECT_EQ(Cell(2015, 5, 27, 600), 0);
}

// A drive path that does not exist yields an empty result and no message.
TEST_F(DayFileImport, MissingDriveImportsNothing)
{
    ImportContext context = Context();
    EXPECT_EQ(ImportDayFiles(dir / "nowhere", context), (ImportResult{}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(DayFileImport, ARootNotReadToTheEndTakesWhatItReadAndLeavesTheRest)
{
    for (int day = 25; day <= 27; ++day)
        OnDrive("201505" + std::to_string(day) + ".txt",
                "10:00~10:00 " + std::to_string(day) + "\n");
    ImportContext context = Context();
    const RecordingLog log;
    // The device is pulled while its root is read: one day file was listed.
    FolderListing::FailAfter(1);
    const ImportResult cut = ImportDayFiles(drive, context);
    EXPECT_EQ(cut.Files, 1);
    EXPECT_TRUE(log.Has(LogArea::Archive, {"device folder not read to the end", drive.string()}));
    int onDrive = 0;
    for (int day = 25; day <= 27; ++day)
        onDrive += std::filesystem::exists(drive / ("201505" + std::to_string(day) + ".txt"));
    EXPECT_EQ(onDrive, 2);
    // The counters hold exactly the steps of the one file taken.
    EXPECT_EQ(summary.TotalSteps, cut.Steps);

    // The next collection takes the rest, and every step is in the archive once.
    EXPECT_EQ(ImportDayFiles(drive, context).Files, 2);
    for (int day = 25; day <= 27; ++day)
        EXPECT_EQ(Cell(2015, 5, day, 600), day) << day;
    EXPECT_EQ(summary.TotalSteps, 25 + 26 + 27);
    EXPECT_TRUE(std::filesystem::is_empty(drive));
    EXPECT_TRUE(messages.empty());
}

TEST_F(DayFileImport, FilesOfOneMonthAreWrittenTogether)
{
    for (int day = 1; day <= 5; ++day)
        OnDrive("201505" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ".PSO",
                BinaryDay({{day, day}}));
    OnDrive("20150601.PSO", BinaryDay({{0, 1}}));
    ImportContext context = Context();
    FileIo::ClearFaults();
    // The five May files share one month write, so the total grows with months, not with day
    // files.
    EXPECT_EQ(ImportDayFiles(drive, context).Files, 6);
    // 6 copies; 2 months, the settings, the record and the journal written beside; the
    // flush, the journal's rename and its folder's flush; 4 renames into place and a
    // flush; 6 deletions; the journal removed.
    EXPECT_EQ(FileIo::OperationCount(), 6 + 5 + 3 + 4 + 1 + 6 + 1);
    // A whole pass costs three flushes, however many files it takes.
    EXPECT_EQ(FileIo::FlushCount(), 3);
    for (int day = 1; day <= 5; ++day)
        EXPECT_EQ(Cell(2015, 5, day, day), day);
}

TEST_F(DayFileImport, AYearCostsTheSameFlushesAsADay)
{
    for (int month = 1; month <= 12; ++month) {
        // Days 1, 10, 19 and 28 of each of 12 months give 48 files, yet the flush count stays at
        // 3.
        for (int day = 1; day <= 28; day += 9) {
            char name[16];
            std::snprintf(name, sizeof name, "2015%02d%02d.PSO", month, day);
            OnDrive(name, BinaryDay({{day, month}}));
        }
    }
    ImportContext context = Context();
    FileIo::ClearFaults();
    EXPECT_EQ(ImportDayFiles(drive, context).Files, 48);
    EXPECT_EQ(FileIo::FlushCount(), 3);
    EXPECT_EQ(Cell(2015, 12, 28, 28), 12);
}

// Called on its own with a copy that does not exist, the text importer fails and leaves the merge
// without parts and the delta at zero.
TEST_F(DayFileImport, ImportTextDayFileFailsOnAMissingCopy)
{
    MonthMerge merge(archive);
    CounterDelta delta;
    EXPECT_FALSE(ImportTextDayFile(work / "missing", "20150527.txt", merge, delta));
    EXPECT_EQ(merge.Parts(), 0);
    EXPECT_EQ(delta.Steps, 0);
}

} // namespace
