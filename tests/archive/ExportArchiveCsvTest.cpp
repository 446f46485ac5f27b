// The archive as CSV: the writer's quoting, the per-day and per-minute files read back by
// a strict RFC 4180 reader, the date range, and what a failed export leaves.
#include "archive/ExportArchiveCsv.h"
#include "archive/ArchiveStepDays.h"
#include "archive/CsvWriter.h"
#include "archive/StepArchive.h"
#include "platform/FileIo.h"
#include "support/CsvParser.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace
{

using Record = std::vector<std::string>;

// Parses with the strict reader. On failure the test logs the reader's error and the first 400
// characters of the text, then returns an empty table, so the size assertions that follow fail
// instead of indexing into nothing.
CsvTable Parse(const std::string &text)
{
    std::string error;
    const auto table = ParseCsvStrictly(text, &error);
    EXPECT_TRUE(table.has_value()) << error << "\n" << text.substr(0, 400);
    return table.value_or(CsvTable{});
}

TEST(CsvWriterTest, FieldsComeBackUnchangedThroughAStrictReader)
{
    // The fields cover an empty field, commas, doubled and lone quotes, a CRLF, a lone LF and a
    // lone CR inside a field, leading and trailing spaces, and non-ASCII UTF-8. Each must come
    // back byte for byte after a write and a strict read.
    const std::vector<std::string> fields = {
        "plain",      "",          "with,comma", "with \"quotes\"",          "line\r\nbreak",
        "lone\nfeed", "lone\rret", " spaced ",   "Schritte über 1.000 步數", "\"",
        ",",          "a\"\"b"};
    CsvWriter csv;
    csv.AddRow(fields);
    // A second, identical row shows that the line breaks inside the first row's fields stay inside
    // their quotes, so the reader still finds exactly two records.
    csv.AddRow(fields);
    EXPECT_EQ(csv.Rows(), 2u);
    const CsvTable table = Parse(csv.Text());
    ASSERT_EQ(table.Records.size(), 2u);
    EXPECT_EQ(table.Records[0], fields);
    EXPECT_EQ(table.Records[1], fields);
    // Only fields that need them are quoted.
    EXPECT_TRUE(csv.Text().starts_with("plain,,\"with,comma\",\"with \"\"quotes\"\"\","));
}

TEST(CsvWriterTest, NumbersTakeAPointInEveryLocale)
{
    // A German locale writes "2,50" through printf; the file must not.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A German locale uses a comma as the decimal separator. If that locale is not installed, the
    // checks still run under the current locale and the test is then reported as skipped.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(CsvWriter::Number(2.5, 2), "2.50");
    // 1234.5678 at three places rounds up to 1234.568, and a precision of 0 writes no point at
    // all.
    EXPECT_EQ(CsvWriter::Number(1234.5678, 3), "1234.568");
    EXPECT_EQ(CsvWriter::Number(0, 0), "0");
    // The saved locale is restored before any skip, so later tests do not run under the German
    // one.
    std::setlocale(LC_ALL, saved.c_str());
    if (!german)
        GTEST_SKIP() << "de_DE.UTF-8 is not generated (scripts/setup does it)";
}

TEST(IsoDateTest, OnlyRealDaysInTheIsoForm)
{
    struct Case {
        const char *text;
        bool valid;
    };
    // 2024 is a leap year and 2023 is not, and April has 30 days. Month and day need two digits
    // and a hyphen, and nothing may trail. Month 0, month 13 and day 0 are refused. The year must
    // be four digits, so a sign fails while year 0001 passes.
    const Case cases[] = {
        {"2024-02-29", true},  {"2023-02-29", false}, {"2026-04-31", false},  {"2026-12-31", true},
        {"2026-1-05", false},  {"2026/01/05", false}, {"2026-01-05 ", false}, {"20260105", false},
        {"2026-00-10", false}, {"2026-13-01", false}, {"2026-01-00", false},  {"", false},
        {"+026-01-01", false}, {"0001-01-01", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseIsoDate(c.text).has_value(), c.valid) << c.text;
    const auto day = ParseIsoDate("2024-02-29");
    ASSERT_TRUE(day);
    EXPECT_EQ(*day, (CalendarDay{2024, 2, 29}));
    EXPECT_EQ(IsoDateText(*day), "2024-02-29");
    // The year is zero-padded to four digits, and the month and day to two.
    EXPECT_EQ(IsoDateText({7, 3, 4}), "0007-03-04");
}

class ExportArchiveCsvTest : public ::testing::Test
{
protected:
    // The fixture writes two month files and leaves January 2026 without one. The export must
    // report January as zeros rather than fail. The 999 cells on 29 and 31 February must never
    // show up in any day's total.
    void SetUp() override
    {
        // December 2025: the 31st walks 100 steps at 23:59 and 5 at 00:00.
        MonthBuffer december;
        december.SetCell(31, 0, 5);
        december.SetCell(31, 23 * 60 + 59, 100);
        ASSERT_TRUE(archive.WriteMonth(2025, 12, december));
        // January 2026 has no file. February 2026: steps on the 1st and the 28th, and
        // cells beyond the month's end that no calendar day reaches.
        MonthBuffer february;
        february.SetCell(1, 8 * 60 + 15, 1200);
        // Together with the 1200 before it, this makes a daily sum of 66735, more than one cell
        // holds.
        february.SetCell(1, 8 * 60 + 16, 65535);
        february.SetCell(28, 12 * 60, 7);
        february.SetCell(29, 0, 999);
        february.SetCell(31, 0, 999);
        ASSERT_TRUE(archive.WriteMonth(2026, 2, february));
    }

    // Writes the export into a subfolder created beforehand, expects success, and returns the
    // file's text for parsing.
    std::string Export(CalendarDay first, CalendarDay last, ArchiveCsvRows rows)
    {
        const auto file = dir / "out/export.csv";
        std::filesystem::create_directories(file.parent_path());
        const FileResult written = ExportArchiveCsv(archive, first, last, rows, file);
        EXPECT_TRUE(written) << written.What;
        return TempDir::Read(file);
    }

    ProgramStateGuard guard;
    TempDir dir;
    StepArchive archive{dir / "work"};
};

TEST_F(ExportArchiveCsvTest, OneRowPerDayAcrossYearAndMonthEnds)
{
    // The range crosses a year end, a month with no file, and a February without a 29th.
    const CsvTable table = Parse(Export({2025, 12, 30}, {2026, 3, 1}, ArchiveCsvRows::PerDay));
    // 2 days of December, 31 of January, 28 of February, 1 of March, and the header.
    ASSERT_EQ(table.Records.size(), 1u + 2 + 31 + 28 + 1);
    EXPECT_EQ(table.Records[0], (Record{"Date", "Steps", "Active minutes"}));
    EXPECT_EQ(table.Records[1], (Record{"2025-12-30", "0", "0"}));
    // 105 = 100 + 5, and two minutes carry steps, so 2 active minutes.
    EXPECT_EQ(table.Records[2], (Record{"2025-12-31", "105", "2"}));
    EXPECT_EQ(table.Records[3], (Record{"2026-01-01", "0", "0"}));
    // Index 34 = header + 2 December rows + 31 January rows. 61 = 34 + 27 gives 28 February, and
    // 62 gives 1 March. The 999s past the month's end appear in no row.
    EXPECT_EQ(table.Records[34], (Record{"2026-02-01", "66735", "2"}));
    EXPECT_EQ(table.Records[61], (Record{"2026-02-28", "7", "1"}));
    EXPECT_EQ(table.Records[62], (Record{"2026-03-01", "0", "0"}));
    // Every date in the file is a real day, in order, once.
    CalendarDay expected{2025, 12, 30};
    // Stepping with NextDay from the first date proves there is no gap, no duplicate and no
    // impossible day such as 29 February 2026.
    for (std::size_t i = 1; i < table.Records.size(); ++i) {
        EXPECT_EQ(table.Records[i][0], IsoDateText(expected));
        expected = NextDay(expected);
    }
}

TEST_F(ExportArchiveCsvTest, OneRowPerMinuteOfEveryDay)
{
    const std::string text = Export({2026, 2, 1}, {2026, 2, 2}, ArchiveCsvRows::PerMinute);
    const CsvTable table = Parse(text);
    // 1440 minutes a day. Row 1 + m is minute m of the first day, so row 1440 is its 23:59 and row
    // 1441 the second day's 00:00.
    ASSERT_EQ(table.Records.size(), 1u + 2 * 1440);
    EXPECT_EQ(table.Records[0], (Record{"Date", "Time", "Steps"}));
    EXPECT_EQ(table.Records[1], (Record{"2026-02-01", "00:00", "0"}));
    EXPECT_EQ(table.Records[1 + 8 * 60 + 15], (Record{"2026-02-01", "08:15", "1200"}));
    EXPECT_EQ(table.Records[1 + 8 * 60 + 16], (Record{"2026-02-01", "08:16", "65535"}));
    EXPECT_EQ(table.Records[1440], (Record{"2026-02-01", "23:59", "0"}));
    EXPECT_EQ(table.Records[1441], (Record{"2026-02-02", "00:00", "0"}));
    long long total = 0;
    for (std::size_t i = 1; i < table.Records.size(); ++i)
        total += std::stoll(table.Records[i][2]);
    EXPECT_EQ(total, 1200 + 65535);
    // Every record ends in CRLF, the last one included.
    EXPECT_TRUE(text.ends_with("2026-02-02,23:59,0\r\n"));
}

TEST_F(ExportArchiveCsvTest, ARangeOfOneDay)
{
    // A range whose first and last day are the same gives one row after the header.
    const CsvTable table = Parse(Export({2025, 12, 31}, {2025, 12, 31}, ArchiveCsvRows::PerDay));
    ASSERT_EQ(table.Records.size(), 2u);
    EXPECT_EQ(table.Records[1], (Record{"2025-12-31", "105", "2"}));
}

TEST_F(ExportArchiveCsvTest, RefusesWhatIsNoRangeAndWritesNothing)
{
    struct Case {
        CalendarDay first, last;
        ArchiveCsvRows rows;
        const char *says;
    };
    // 30 February and month 13 are no days of the calendar, and the third case ends before it
    // starts. Both long ranges exceed what one export takes; the per-minute one does so over fewer
    // years.
    const Case cases[] = {
        {{2026, 2, 30}, {2026, 3, 1}, ArchiveCsvRows::PerDay, "not a day of the calendar"},
        {{2026, 3, 1}, {2026, 13, 1}, ArchiveCsvRows::PerDay, "not a day of the calendar"},
        {{2026, 3, 2}, {2026, 3, 1}, ArchiveCsvRows::PerDay, "before the first"},
        {{1900, 1, 1}, {2026, 1, 1}, ArchiveCsvRows::PerDay, "more than one export takes"},
        {{2000, 1, 1}, {2026, 1, 1}, ArchiveCsvRows::PerMinute, "more than one export takes"},
    };
    const auto file = dir / "refused.csv";
    for (const Case &c : cases) {
        const FileResult result = ExportArchiveCsv(archive, c.first, c.last, c.rows, file);
        EXPECT_FALSE(result);
        EXPECT_NE(result.What.find(c.says), std::string::npos) << result.What;
        // A refused range creates no file at all.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST_F(ExportArchiveCsvTest, AFailedWriteKeepsTheOldFile)
{
    const auto file = dir.Write("kept.csv", "old");
    // Every FileIo operation fails from the first one on, for good. The refusal must leave the
    // existing contents of the target in place.
    FileIo::FailAfter(0, true);
    const FileResult result =
        ExportArchiveCsv(archive, {2026, 2, 1}, {2026, 2, 1}, ArchiveCsvRows::PerDay, file);
    // Faults are cleared right after the call, so they reach none of the test's own checks.
    FileIo::ClearFaults();
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.What.empty());
    EXPECT_EQ(TempDir::Read(file), "old");
}

TEST_F(ExportArchiveCsvTest, AMonthFileThatCannotBeReadFailsTheExport)
{
    // March 2026 is a folder where its file belongs: its steps are not known, and zeros
    // in their place would pass for a month without steps.
    std::filesystem::create_directories(archive.MonthPath(2026, 3));
    const auto fresh = dir / "fresh.csv";
    const auto kept = dir.Write("kept.csv", "old");
    // The path with no file must not be created, and the one holding "old" must keep it.
    for (const auto &file : {fresh, kept}) {
        const FileResult result =
            ExportArchiveCsv(archive, {2026, 2, 28}, {2026, 3, 2}, ArchiveCsvRows::PerDay, file);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Error, std::errc::is_a_directory);
        EXPECT_NE(result.What.find(archive.MonthPath(2026, 3).string() + ": Is a directory"),
                  std::string::npos)
            << result.What;
    }
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(TempDir::Read(kept), "old");
    // A range that does not reach the month is exported as before.
    Export({2026, 2, 27}, {2026, 2, 28}, ArchiveCsvRows::PerDay);
}

TEST_F(ExportArchiveCsvTest, StepDaysOfTheArchive)
{
    const auto days = ArchiveStepDays(archive);
    ASSERT_TRUE(days);
    // 31 December is the earliest day with steps, from its 5 steps at 00:00.
    EXPECT_EQ(days->First, (CalendarDay{2025, 12, 31}));
    // The cells past 28 February are no day of the calendar.
    EXPECT_EQ(days->Last, (CalendarDay{2026, 2, 28}));
}

TEST(ArchiveStepDaysTest, NothingWithoutSteps)
{
    TempDir dir;
    const StepArchive archive(dir.Path());
    // An empty archive has no step days. An all-zero month file and two stray files in the Data
    // folder still give none.
    EXPECT_FALSE(ArchiveStepDays(archive));
    ASSERT_TRUE(archive.WriteMonth(2026, 5, MonthBuffer{}));
    dir.Write("Data/Pasu2026xx.BIN", std::string(10, '\x01'));
    dir.Write("Data/notes.txt", "steps");
    EXPECT_FALSE(ArchiveStepDays(archive));
}

} // namespace
