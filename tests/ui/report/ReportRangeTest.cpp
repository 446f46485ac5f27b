/*
 * Tests that turn a report row's text into a day and minute range, then clear that range from the
 * monthly step archive. Mode 0 rows name a whole day, and mode 2 rows add a start and an end time.
 * The delete tests fill three days of a temporary archive, delete one parsed range, and read the
 * month back to compare it cell by cell.
 */
#include "ui/report/ReportRange.h"

#include "archive/StepArchive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

TEST(ParseReportRange, ReadsTheRowTextsOfBothReportForms)
{
    auto month = ParseReportRange(0, u"2015/05/03");
    ASSERT_TRUE(month);
    EXPECT_EQ(month->Day, 3);
    EXPECT_EQ(month->FirstMinute, 0);
    EXPECT_EQ(month->LastMinute, 1439);
    // The times become minutes of the day: 10 × 60 + 5 = 605 and 12 × 60 + 30 = 750.
    auto period = ParseReportRange(2, u"2015/05/03 10:05 ~ 12:30");
    ASSERT_TRUE(period);
    EXPECT_EQ(period->Year, 2015);
    EXPECT_EQ(period->Month, 5);
    EXPECT_EQ(period->FirstMinute, 605);
    EXPECT_EQ(period->LastMinute, 750);
    // A range whose start equals its end is accepted, even at the day's last minute.
    EXPECT_TRUE(ParseReportRange(1, u"2015/05/03 23:59 ~ 23:59"));
}

TEST(ParseReportRange, TextsThatNameNoValidRangeGiveNothing)
{
    // Each case must give nothing, whether the date is out of range, a time is out of range, or
    // the end comes before the start.
    const struct {
        int mode;
        const char16_t *text;
    } cases[] = {
        {0, u""},
        {0, u"May 3"},
        {0, u"2015/13/03"},
        {0, u"2015/05/00"},
        {0, u"2015/05/32"},
        {0, u"-5/05/03"},
        {2, u"2015/05/03"},               // no times in a period report
        {2, u"2015/05/03 12:00 ~ 11:59"}, // end before start
        {2, u"2015/05/03 24:00 ~ 24:10"},
        {2, u"2015/05/03 10:60 ~ 11:00"},
        {2, u"2015/05/03 -1:00 ~ 01:00"},
        {2, u"2015/05/31 10:00 ~ 99:99"},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(ParseReportRange(c.mode, c.text)) << c.mode;
}

struct DeleteFixture : ::testing::Test {
    TempDir dir;
    StepArchive archive{dir.Path()};
    MonthBuffer buffer;

    void SetUp() override
    {
        // Days 2 to 4 of May 2015 hold 5 in every minute, so a cleared cell shows as 0 and a
        // neighbouring day shows whether the delete spilled over.
        for (int day : {2, 3, 4})
            for (int m = 0; m < 1440; ++m)
                buffer.SetCell(day, m, 5);
        ASSERT_TRUE(archive.WriteMonth(2015, 5, buffer));
    }

    MonthBuffer Stored() const
    {
        MonthBuffer stored;
        archive.ReadMonth(2015, 5, stored);
        return stored;
    }
};

TEST_F(DeleteFixture, AMonthRowClearsTheWholeDayOnly)
{
    ASSERT_TRUE(DeleteReportRange(archive, *ParseReportRange(0, u"2015/05/03")));
    const MonthBuffer stored = Stored();
    for (int m : {0, 700, 1439}) {
        EXPECT_EQ(stored.Cell(3, m), 0);
        EXPECT_EQ(stored.Cell(2, m), 5);
        EXPECT_EQ(stored.Cell(4, m), 5);
    }
}

TEST_F(DeleteFixture, APeriodRowClearsExactlyItsMinutes)
{
    ASSERT_TRUE(DeleteReportRange(archive, *ParseReportRange(2, u"2015/05/03 10:05 ~ 10:07")));
    const MonthBuffer stored = Stored();
    // Both ends are inclusive: 10:05 to 10:07 clears minutes 605, 606 and 607, three cells, while
    // 604 and 608 keep their 5.
    EXPECT_EQ(stored.Cell(3, 604), 5);
    EXPECT_EQ(stored.Cell(3, 605), 0);
    EXPECT_EQ(stored.Cell(3, 607), 0);
    EXPECT_EQ(stored.Cell(3, 608), 5);
    int cleared = 0;
    for (int day = 1; day <= 31; ++day)
        for (int m = 0; m < 1440; ++m)
            cleared += buffer.Cell(day, m) != stored.Cell(day, m) ? 1 : 0;
    EXPECT_EQ(cleared, 3);
    // The month file keeps the size of 31 days × 1440 minutes of two-byte cells, 89280 bytes.
    EXPECT_EQ(std::filesystem::file_size(archive.MonthPath(2015, 5)), 89280u);
}

TEST_F(DeleteFixture, AMonthWithoutFileIsNotCreated)
{
    // Deleting in a month that has no file fails and leaves no file behind.
    EXPECT_FALSE(DeleteReportRange(archive, *ParseReportRange(0, u"2015/06/03")));
    EXPECT_FALSE(std::filesystem::exists(archive.MonthPath(2015, 6)));
}

} // namespace
