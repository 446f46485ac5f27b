#include "ui/report/ReportBuilder.h"

#include "archive/ActivityMeasures.h"
#include "archive/StepArchive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace
{

struct BuilderFixture : ::testing::Test {
    TempDir dir;
    StepArchive archive{dir.Path()};
    ReportBuilder builder;
    ReportSettings settings{0, 70, 0, 0, 65000};
    std::map<std::pair<int, int>, MonthBuffer> months;

    // Sets minutes of a day (hour, minute, count ...) into the month files.
    void Put(int year, int month, int day, int hour, int minute, std::vector<int> counts)
    {
        MonthBuffer &buffer = months[{year, month}];
        int m = hour * 60 + minute;
        for (int c : counts)
            buffer.SetCell(day, m++, static_cast<uint16_t>(c));
        ASSERT_TRUE(archive.WriteMonth(year, month, buffer));
    }

    ReportBuilder::Outcome Build(int mode, int year, int month, int day)
    {
        return builder.Rebuild(mode, ReportDate{year, month, day}, settings, archive);
    }

    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> out;
        for (const ReportRow &row : builder.Rows())
            out.push_back(row.Cells[static_cast<std::size_t>(column)]);
        return out;
    }
};

TEST_F(BuilderFixture, EmptyOrMissingMonthGivesNoRowsAndAFlatCurve)
{
    for (int mode : {0, 2}) {
        builder.ResetCache();
        EXPECT_EQ(Build(mode, 2015, 5, 3), ReportBuilder::Outcome::Built);
        EXPECT_TRUE(builder.Rows().empty());
        EXPECT_EQ(builder.Chart().Values.size(), mode == 0 ? 744u : 24u);
        EXPECT_EQ(std::accumulate(builder.Chart().Values.begin(), builder.Chart().Values.end(), 0),
                  0);
        EXPECT_EQ(builder.Chart().LeftMax, 100.0);
        EXPECT_EQ(builder.Chart().RightMax, 100.0);
    }
    // A month file of zeros: no rows, left axis still 0 to 100.
    Put(2015, 6, 1, 0, 0, {0});
    builder.ResetCache();
    EXPECT_EQ(Build(0, 2015, 6, 1), ReportBuilder::Outcome::Built);
    EXPECT_TRUE(builder.Rows().empty());
    EXPECT_EQ(builder.Chart().LeftMax, 100.0);
}

TEST_F(BuilderFixture, RowContentsInBothUnitModes)
{
    // 6000 steps in 49 minutes of one day: D = 48.
    std::vector<int> counts(49, 122);
    counts.back() = 6000 - 48 * 122;
    Put(2015, 5, 3, 10, 0, counts);
    Build(0, 2015, 5, 3);
    ASSERT_EQ(builder.Rows().size(), 1u);
    const auto &metric = builder.Rows()[0].Cells;
    EXPECT_EQ(metric[0], "   1");
    EXPECT_EQ(metric[1], "2015/05/03");
    EXPECT_EQ(metric[2], "6000   ");
    EXPECT_EQ(metric[3], "2.08   ");    // 6000 / 60 / 48
    EXPECT_EQ(metric[4], "4.200   ");   // 70 cm x 6000 = 4.2 km
    EXPECT_EQ(metric[5], "5.250   ");   // 4200 m x 60 / 48 minutes
    EXPECT_EQ(metric[6], "277.436   "); // 65000 x 0.1355 x 48 x 5.25 / 8 x 0.001

    settings.UnitMode = 1;
    builder.ResetCache();
    Build(0, 2015, 5, 3);
    const auto &imperial = builder.Rows()[0].Cells;
    EXPECT_EQ(imperial[4], "2.625   ");   // 4.2 / 1.6
    EXPECT_EQ(imperial[5], "3.281   ");   // 5.25 / 1.6
    EXPECT_EQ(imperial[6], "277.436   "); // calories from the metric speed
}

TEST_F(BuilderFixture, MonthDurationIsActiveMinutesLessOne)
{
    Put(2015, 5, 1, 8, 0, {60});                // N = 1: D = 1
    Put(2015, 5, 2, 8, 0, {60, 0, 0, 60});      // N = 2: D = 1
    Put(2015, 5, 3, 8, 0, {30, 30, 30, 30, 0}); // N = 4: D = 3
    Put(2015, 5, 4, 8, 0, {30});                // N = 2 over two hours: D = 1
    Put(2015, 5, 4, 20, 0, {30});
    Build(0, 2015, 5, 20);
    EXPECT_EQ(Column(1),
              (std::vector<std::string>{"2015/05/01", "2015/05/02", "2015/05/03", "2015/05/04"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"1.00   ", "2.00   ", "0.67   ", "1.00   "}));
    // Hour sums of the month on the curve.
    EXPECT_EQ(builder.Chart().Values[2 * 24 + 8], 120);
    EXPECT_EQ(builder.Chart().Values[3 * 24 + 20], 30);
    EXPECT_EQ(builder.Chart().LeftMax, 120.0);
    EXPECT_DOUBLE_EQ(builder.Chart().RightMax, Calories(60, 120 * 70 * 0.00001, 65000));
    EXPECT_EQ(builder.Chart().XLower, 1.0);
    EXPECT_EQ(builder.Chart().XUpper, 31.99);
    EXPECT_EQ(builder.Chart().ValuesPerXUnit, 24);
}

TEST_F(BuilderFixture, DayPeriodsOneMinuteAndStillActiveAtMidnight)
{
    Put(2015, 5, 3, 10, 5, {30});         // one minute: D = 1
    Put(2015, 5, 3, 12, 0, {10, 20, 30}); // 12:00 ~ 12:02, D = 2
    Put(2015, 5, 3, 23, 58, {5, 5});      // still active at 23:59
    Put(2015, 5, 4, 0, 0, {99});          // the next day is not listed
    Build(2, 2015, 5, 3);
    EXPECT_EQ(Column(1),
              (std::vector<std::string>{"2015/05/03 10:05 ~ 10:05", "2015/05/03 12:00 ~ 12:02",
                                        "2015/05/03 23:58 ~ 23:59"}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"   1", "   2", "   3"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"30   ", "60   ", "10   "}));
    const auto &one = builder.Rows()[0].Cells;
    EXPECT_EQ(one[3], "0.50   ");                     // 30 / 60 / 1
    EXPECT_EQ(one[5], "1.260   ");                    // 21 m x 0.06
    EXPECT_EQ(one[6], "1.387   ");                    // 65000 x 0.1355 x 1 x 1.26 / 8 x 0.001
    EXPECT_EQ(builder.Rows()[1].Cells[3], "0.50   "); // 60 / 60 / 2
    ASSERT_EQ(builder.Chart().Values.size(), 24u);
    EXPECT_EQ(builder.Chart().Values[10], 30);
    EXPECT_EQ(builder.Chart().Values[12], 60);
    EXPECT_EQ(builder.Chart().Values[23], 10);
    EXPECT_EQ(builder.Chart().LeftMax, 100.0);
    EXPECT_EQ(builder.Chart().XUpper, 24.0);
}

TEST_F(BuilderFixture, SlightMovesSplitPeriodsButNotTheMovingHour)
{
    settings.SlightMoving = 3;
    Put(2015, 5, 3, 9, 0, {10, 3, 10, 2, 1, 10, 4});
    Build(2, 2015, 5, 3);
    EXPECT_EQ(Column(1),
              (std::vector<std::string>{"2015/05/03 09:00 ~ 09:00", "2015/05/03 09:02 ~ 09:02",
                                        "2015/05/03 09:05 ~ 09:06"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"10   ", "10   ", "14   "}));
    EXPECT_EQ(builder.Chart().Values[9], 34);

    settings.DisplayMode = 1;
    Build(2, 2015, 5, 3);
    EXPECT_EQ(builder.Chart().Values.size(), 1440u);
    EXPECT_EQ(builder.Chart().Values[9 * 60 + 10], 40); // raw counts, filter ignored
}

TEST_F(BuilderFixture, MovingHourSeriesWindowsAndCeiling)
{
    MonthBuffer buffer;
    buffer.SetCell(1, 0, 7);     // first minute of the month
    buffer.SetCell(1, 59, 1);    // still inside [0, 60)
    buffer.SetCell(1, 60, 1000); // outside it
    buffer.SetCell(2, 0, 50);    // reached from the end of day 1
    buffer.SetCell(28, 1439, 9); // last minute of February 2015
    buffer.SetCell(29, 0, 5000); // day 29 does not exist in 2015
    auto first = ReportBuilder::MovingHourSeries(buffer, 2015, 2, 1);
    EXPECT_EQ(first[0], 8);     // [0, 60)
    EXPECT_EQ(first[29], 8);    // [0, 60)
    EXPECT_EQ(first[30], 8);    // [0, 60) too: 30 - 30 = 0
    EXPECT_EQ(first[31], 1001); // [1, 61)
    EXPECT_EQ(first[1439], 50); // [1409, 1469) reaches day 2
    auto last = ReportBuilder::MovingHourSeries(buffer, 2015, 2, 28);
    EXPECT_EQ(last[1439], 9); // [L - 60, L), day 29 not reached
    EXPECT_EQ(last[1410], 9);
    EXPECT_EQ(last[1409], 0); // [base + 1379, base + 1439)
    auto leap = ReportBuilder::MovingHourSeries(buffer, 2016, 2, 28);
    EXPECT_EQ(leap[1439], 5009); // February 2016 has 29 days

    const std::pair<int32_t, int32_t> ceilings[] = {
        {0, 100},     {100, 100},     {101, 200},       {999, 1000},      {1000, 1100},
        {1001, 2000}, {10001, 20000}, {100000, 110000}, {100001, 200000}, {3932100, 4000000}};
    for (auto [largest, ceiling] : ceilings)
        EXPECT_EQ(ReportBuilder::ScaleCeiling(largest), ceiling) << largest;
}

TEST_F(BuilderFixture, MinuteDeviceDayReportUsesTheCeilingAndKeepsTheRightAxis)
{
    settings.DisplayMode = 1;
    std::vector<int> counts(60, 40);
    Put(2015, 5, 3, 14, 0, counts); // 2400 steps in one hour
    Build(2, 2015, 5, 3);
    const ReportChart &chart = builder.Chart();
    EXPECT_TRUE(chart.Bars);
    ASSERT_EQ(chart.Values.size(), 1440u);
    EXPECT_EQ(chart.Values[14 * 60 + 30], 2400);
    EXPECT_EQ(chart.Values[14 * 60], 1200);
    EXPECT_EQ(chart.LeftMax, 3000.0);
    EXPECT_EQ(chart.ValuesPerXUnit, 60);
    EXPECT_DOUBLE_EQ(chart.RightMax, Calories(60, 2400 * 70 * 0.00001, 65000));
}

TEST_F(BuilderFixture, CacheSparesOnlyTheSameMonthReport)
{
    Put(2015, 5, 3, 10, 0, {30});
    EXPECT_EQ(Build(0, 2015, 5, 3), ReportBuilder::Outcome::Built);
    EXPECT_EQ(Build(0, 2015, 5, 3), ReportBuilder::Outcome::Kept);
    EXPECT_EQ(Build(0, 2015, 5, 17), ReportBuilder::Outcome::Kept); // same month
    EXPECT_EQ(Build(2, 2015, 5, 3), ReportBuilder::Outcome::Built);
    EXPECT_EQ(Build(2, 2015, 5, 3), ReportBuilder::Outcome::Built); // day: always
    EXPECT_EQ(Build(0, 2015, 5, 3), ReportBuilder::Outcome::Built); // mode changed
    EXPECT_EQ(Build(0, 2015, 6, 3), ReportBuilder::Outcome::Built); // month changed
    // A date pick resets the cache: the same month report is built again, from the file.
    Put(2015, 6, 9, 7, 0, {44});
    EXPECT_EQ(Build(0, 2015, 6, 3), ReportBuilder::Outcome::Kept);
    EXPECT_TRUE(builder.Rows().empty());
    builder.ResetCache();
    EXPECT_EQ(Build(0, 2015, 6, 3), ReportBuilder::Outcome::Built);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"2015/06/09"}));
    // A mode outside 0..2 is a day report.
    EXPECT_EQ(Build(7, 2015, 6, 9), ReportBuilder::Outcome::Built);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"2015/06/09 07:00 ~ 07:00"}));
    EXPECT_EQ(builder.Chart().Values.size(), 24u);
    EXPECT_EQ(Build(7, 2015, 6, 9), ReportBuilder::Outcome::Built);
}

struct WeekCase {
    int year, month, day; // the selected date
    std::vector<std::string> rows;
};

TEST_F(BuilderFixture, WeekAcrossAMonthAndAYearBoundary)
{
    // Sunday 31 May 2015 to Saturday 6 June 2015.
    Put(2015, 5, 30, 12, 0, {77});    // Saturday before: not in the week
    Put(2015, 5, 31, 8, 0, {10, 10}); // Sunday
    Put(2015, 6, 1, 0, 0, {5});       // Monday midnight
    Put(2015, 6, 6, 23, 59, {9});     // Saturday, last minute
    Put(2015, 6, 7, 0, 0, {88});      // next Sunday: not in the week
    // Sunday 28 December 2014 to Saturday 3 January 2015.
    Put(2014, 12, 28, 6, 30, {3, 4});
    Put(2014, 12, 31, 23, 59, {20});
    Put(2015, 1, 1, 0, 0, {30}); // a period across midnight is split per day
    Put(2015, 1, 3, 18, 0, {40});
    const WeekCase cases[] = {
        {2015,
         6,
         3,
         {"2015/05/31 08:00 ~ 08:01", "2015/06/01 00:00 ~ 00:00", "2015/06/06 23:59 ~ 23:59"}},
        {2015,
         5,
         31,
         {"2015/05/31 08:00 ~ 08:01", "2015/06/01 00:00 ~ 00:00", "2015/06/06 23:59 ~ 23:59"}},
        {2015,
         6,
         6,
         {"2015/05/31 08:00 ~ 08:01", "2015/06/01 00:00 ~ 00:00", "2015/06/06 23:59 ~ 23:59"}},
        {2015,
         1,
         1,
         {"2014/12/28 06:30 ~ 06:31", "2014/12/31 23:59 ~ 23:59", "2015/01/01 00:00 ~ 00:00",
          "2015/01/03 18:00 ~ 18:00"}},
    };
    for (const WeekCase &c : cases) {
        builder.ResetCache();
        EXPECT_EQ(Build(1, c.year, c.month, c.day), ReportBuilder::Outcome::Built);
        EXPECT_EQ(Column(1), c.rows) << c.year << "-" << c.month << "-" << c.day;
        const ReportChart &chart = builder.Chart();
        EXPECT_EQ(chart.Values.size(), 168u);
        EXPECT_EQ(chart.XUpper, 6.99);
        EXPECT_EQ(chart.XLabelMode, 1);
        EXPECT_EQ(chart.XUnitsText, 54);
    }
    // Hour sums by weekday of the last week built.
    const auto &values = builder.Chart().Values;
    EXPECT_EQ(values[0 * 24 + 6], 7);
    EXPECT_EQ(values[3 * 24 + 23], 20);
    EXPECT_EQ(values[4 * 24 + 0], 30);
    EXPECT_EQ(values[6 * 24 + 18], 40);
    EXPECT_EQ(std::accumulate(values.begin(), values.end(), 0), 97);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"   1", "   2", "   3", "   4"}));

    // Leaving the week for the month report of the selected month reads that month.
    EXPECT_EQ(Build(0, 2015, 1, 1), ReportBuilder::Outcome::Built);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"2015/01/01", "2015/01/03"}));
}

} // namespace
