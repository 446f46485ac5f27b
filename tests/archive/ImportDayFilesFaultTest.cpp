// Every write of a day-file pass made to fail in turn, the journal's own writes, renames
// and flushes included, once or for good: no step may be lost or counted twice.
#include "archive/ImportDayFiles.h"

#include "archive/ArchiveTransaction.h"
#include "archive/DayFileFormat.h"
#include "archive/Sha256.h"
#include "archive/TakenRecord.h"

#include "ImportFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

struct ExpectedCell {
    int year, month, day, minute, steps;
};

struct DayFileCase {
    std::string name;
    std::string bytes;
    std::vector<ExpectedCell> cells;
    int steps;
    int minutes;
};

std::vector<DayFileCase> DayFiles()
{
    std::vector<DayFileCase> files;
    files.push_back({"20150130.txt", "8:00~8:09 100\n", {}, 100, 10});
    for (int m = 480; m < 490; ++m)
        files.back().cells.push_back({2015, 1, 30, m, 10});
    // Its second line runs across midnight into the next month's file.
    files.push_back({"20150131.txt", "12:00~12:04 50\n23:50~00:09 40\n", {}, 90, 25});
    for (int m = 720; m < 725; ++m)
        files.back().cells.push_back({2015, 1, 31, m, 10});
    for (int m = 1430; m < 1440; ++m)
        files.back().cells.push_back({2015, 1, 31, m, 2});
    for (int m = 0; m < 10; ++m)
        files.back().cells.push_back({2015, 2, 1, m, 2});
    files.push_back({"20150305.txt", "10:00~10:00 5\n", {{2015, 3, 5, 600, 5}}, 5, 1});
    files.push_back({"20150202.PSO",
                     BinaryDay({{600, 300}, {601, 7}}),
                     {{2015, 2, 2, 600, 300}, {2015, 2, 2, 601, 7}},
                     307,
                     2});
    files.push_back({"20150415.PSO", BinaryDay({{0, 1}}), {{2015, 4, 15, 0, 1}}, 1, 1});
    return files;
}

class DayFileFaults : public ImportFixture
{
protected:
    // Hundreds of whole runs: where a memory file system exists, their folders go there
    // so that the flushes of every write do not make the test slow.
    static void SetUpTestSuite()
    {
        const char *old = std::getenv("TMPDIR");
        savedTmp = old ? old : "";
        hadTmp = old != nullptr;
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
            ::setenv("TMPDIR", "/dev/shm", 1);
    }
    static void TearDownTestSuite()
    {
        if (hadTmp)
            ::setenv("TMPDIR", savedTmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    static inline std::string savedTmp;
    static inline bool hadTmp = false;

    void PutFiles()
    {
        for (const DayFileCase &file : DayFiles())
            OnDrive(file.name, file.bytes);
        summary.Missions[0].Status = 1;
    }

    // The file operations of a run without failures, which takes all five files.
    int CleanRunOperations()
    {
        PutFiles();
        ImportContext context = Context();
        FileIo::ClearFaults();
        EXPECT_EQ(ImportDayFiles(drive, context).Files, 5);
        return FileIo::OperationCount();
    }

    // A fresh working folder and drive, the day files on it, for each run.
    void StartAfresh()
    {
        std::filesystem::remove_all(work);
        std::filesystem::remove_all(drive);
        std::filesystem::create_directories(work);
        std::filesystem::create_directories(drive);
        summary = SummaryMissions{};
        messages.clear();
        PutFiles();
    }

    enum class Held { Out, In, Partly };

    // How much of each file's counts the archive holds.
    std::vector<Held> InArchive()
    {
        std::vector<Held> held;
        for (const DayFileCase &file : DayFiles()) {
            int matching = 0, empty = 0;
            for (const ExpectedCell &c : file.cells) {
                const int cell = Cell(c.year, c.month, c.day, c.minute);
                matching += cell == c.steps;
                empty += cell == 0;
            }
            const int all = static_cast<int>(file.cells.size());
            held.push_back(matching == all ? Held::In : empty == all ? Held::Out : Held::Partly);
        }
        return held;
    }

    // What the archive holds once the journal of an interrupted change was rolled
    // forward or dropped, as the next start or collection does.
    void Recover()
    {
        ArchiveTransaction transaction(archive, settingsFile);
        ASSERT_TRUE(RecoverArchive(transaction, summary));
        EXPECT_FALSE(std::filesystem::exists(transaction.JournalPath()));
    }

    void CheckConsistent(bool persistent, int n)
    {
        SCOPED_TRACE("failing after " + std::to_string(n) +
                     (persistent ? " operations, for good" : " operations, once"));
        Recover();
        const TakenRecord taken = ArchiveTransaction(archive, settingsFile).Taken();
        const auto files = DayFiles();
        const std::vector<Held> held = InArchive();
        int steps = 0, minutes = 0;
        bool anyLeft = false;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const bool onDevice = std::filesystem::exists(drive / files[i].name);
            const bool in = held[i] == Held::In;
            const bool known = taken.Contains({TakenSource::DayFile, files[i].bytes.size(),
                                               Sha256::Of(files[i].bytes), files[i].name});
            anyLeft = anyLeft || (onDevice && !in);
            // Nothing lost: a file gone from the device is wholly in the archive.
            EXPECT_TRUE(onDevice || in) << files[i].name << " lost";
            // All or nothing: no file is partly in the archive.
            EXPECT_NE(held[i], Held::Partly) << files[i].name;
            // A file both on the device and in the archive is known as taken, so the
            // next collection deletes it instead of counting it again; one that is not
            // in the archive is not known.
            if (onDevice) {
                EXPECT_EQ(in, known) << files[i].name;
            }
            if (in) {
                steps += files[i].steps;
                minutes += files[i].minutes;
            }
        }
        // The counters in memory hold exactly what the archive holds.
        EXPECT_EQ(summary.TotalSteps, steps);
        EXPECT_EQ(summary.TotalPeriod, minutes);
        EXPECT_EQ(summary.Missions[0].CurSteps, steps);
        EXPECT_EQ(summary.Missions[0].CurPeriodM, minutes);
        // And so does the settings file.
        EXPECT_EQ(settingsFile.ReadInt("Summary", "TotalSteps", 0), steps);
        EXPECT_EQ(settingsFile.ReadInt("Summary", "TotalPeriod", 0), minutes);
        EXPECT_EQ(settingsFile.ReadInt("Mission", "A_CurSteps", 0), steps);
        if (anyLeft) {
            EXPECT_FALSE(messages.empty()) << "a file left on the device was not reported";
        }
    }
};

TEST_F(DayFileFaults, EveryFailedWriteKeepsEveryStep)
{
    int total = 0;
    {
        total = CleanRunOperations();
        CheckConsistent(false, total);
        EXPECT_TRUE(messages.empty());
    }
    ASSERT_GT(total, 10);

    for (const bool persistent : {false, true}) {
        for (int n = 0; n <= total; ++n) {
            StartAfresh();

            ImportContext context = Context();
            FileIo::FailAfter(n, persistent);
            const ImportResult result = ImportDayFiles(drive, context);
            FileIo::ClearFaults();
            if (result.ArchiveError.empty())
                EXPECT_EQ(result.Steps, summary.TotalSteps);
            else
                EXPECT_EQ(result.Steps, 0);
            CheckConsistent(persistent, n);

            // The next collection takes what was left: every day exactly once.
            ImportDayFiles(drive, context);
            const std::vector<Held> held = InArchive();
            EXPECT_EQ(std::count(held.begin(), held.end(), Held::In), 5) << "after " << n;
            for (const DayFileCase &file : DayFiles())
                EXPECT_FALSE(std::filesystem::exists(drive / file.name));
            EXPECT_EQ(summary.TotalSteps, 100 + 90 + 5 + 307 + 1);
            EXPECT_EQ(settingsFile.ReadInt("Summary", "TotalSteps", 0), summary.TotalSteps);
        }
    }
}

// What the device adds to a day file it still holds: a text line at 22:00, or a binary
// minute at 16:40. The cell it lands in and its steps.
ExpectedCell Grow(const DayFileCase &file, std::string &bytes)
{
    const bool text = file.name.ends_with(".txt");
    const DayFileDate date = *(text ? TextDayFileDate(file.name) : BinaryDayFileDate(file.name));
    if (text) {
        bytes += "22:00~22:00 3\n";
        return {date.Year, date.Month, date.Day, 22 * 60, 3};
    }
    bytes[2129] = 4; // 16:40, as BinaryDay lays it out
    return {date.Year, date.Month, date.Day, 16 * 60 + 40, 4};
}

// A failed write can leave day files on the device that the archive already holds;
// the device counts on in them before the next collection. That collection takes only
// what was added: every step once.
TEST_F(DayFileFaults, FilesLeftOnTheDeviceAndGrownAreTakenOnce)
{
    const int total = CleanRunOperations();
    int grownRuns = 0;
    for (int n = 0; n <= total; ++n) {
        StartAfresh();

        ImportContext context = Context();
        FileIo::FailAfter(n, false);
        ImportDayFiles(drive, context);
        FileIo::ClearFaults();

        int grownSteps = 0;
        std::vector<ExpectedCell> grownCells;
        for (const DayFileCase &file : DayFiles()) {
            const auto onDevice = drive / file.name;
            if (!std::filesystem::exists(onDevice))
                continue;
            std::string bytes = TempDir::Read(onDevice);
            grownCells.push_back(Grow(file, bytes));
            grownSteps += grownCells.back().steps;
            OnDrive(file.name, bytes);
        }
        grownRuns += grownCells.empty() ? 0 : 1;

        ImportDayFiles(drive, context);
        SCOPED_TRACE("failing after " + std::to_string(n) + " operations, once");
        EXPECT_EQ(summary.TotalSteps, 100 + 90 + 5 + 307 + 1 + grownSteps);
        const std::vector<Held> held = InArchive();
        EXPECT_EQ(std::count(held.begin(), held.end(), Held::In), 5);
        for (const ExpectedCell &c : grownCells)
            EXPECT_EQ(Cell(c.year, c.month, c.day, c.minute), c.steps);
        for (const DayFileCase &file : DayFiles())
            EXPECT_FALSE(std::filesystem::exists(drive / file.name));
    }
    EXPECT_GT(grownRuns, 5) << "the failures left files on the device";
}

} // namespace
