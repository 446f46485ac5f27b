/*
 * Checks the activity arithmetic. Calories are chosen by speed band, with a weight in grams and at
 * least one minute. Distance comes from steps times step length in centimetres, in kilometres or
 * miles. Speed comes from distance and minutes. Totals of minutes or milliseconds split into days,
 * hours and minutes, and AddDays moves a calendar date. Each table case gives its expected value
 * as the formula it should match.
 */
#include "archive/ActivityMeasures.h"

#include <gtest/gtest.h>

using namespace std::chrono;

struct CalorieCase {
    double minutes;
    double speed;
    int weight;
    double expected;
};

class CaloriesBands : public ::testing::TestWithParam<CalorieCase>
{
};

TEST_P(CaloriesBands, FollowsTheBandOfTheSpeed)
{
    const CalorieCase c = GetParam();
    // A tight tolerance, since each expected value repeats the same product in a different order.
    EXPECT_NEAR(Calories(c.minutes, c.speed, c.weight), c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, CaloriesBands,
                         ::testing::Values(
                             // At 8.0 the middle band: 70000 x 0.1797 x 60 x 8 / 12 x 0.001.
                             CalorieCase{60, 8.0, 70000, 503.16},
                             // Just below the limit the first band gives more than just above it.
                             CalorieCase{60, 7.99, 70000, 70000 * 0.1355 * 60 * 7.99 / 8 * 0.001},
                             CalorieCase{60, 11.99, 70000,
                                         70000 * 0.1797 * 60 * 11.99 / 12 * 0.001},
                             CalorieCase{60, 12.0, 70000, 70000 * 0.1875 * 60 * 12.0 / 15 * 0.001},
                             CalorieCase{30, 15.0, 80000, 80000 * 0.1875 * 30 * 0.001},
                             // No minutes, or fewer than none, count as one minute.
                             CalorieCase{0, 8.0, 70000, 70000 * 0.1797 * 8 / 12 * 0.001},
                             CalorieCase{-5, 8.0, 70000, 70000 * 0.1797 * 8 / 12 * 0.001},
                             // Without a weight there are no calories.
                             CalorieCase{60, 10.0, 0, 0.0}));

TEST(ActivityMeasures, CaloriesJustBelowTheLimitExceedJustAbove)
{
    // 70000 × 0.1355 × 60 = 569100, × 7.99/8 ≈ 568.39. That is more than 503.16 at 8.0, because
    // the band changes at 8.
    EXPECT_NEAR(Calories(60, 7.99, 70000), 568.39, 0.01);
    EXPECT_GT(Calories(60, 7.99, 70000), Calories(60, 8.0, 70000));
}

TEST(ActivityMeasures, DistanceInKilometresAndMiles)
{
    // 10000 steps × 70 cm = 700000 cm = 7 km. In miles that is 7 × 0.625 = 4.375.
    EXPECT_DOUBLE_EQ(DistanceKm(10000, 70), 7.0);
    EXPECT_DOUBLE_EQ(DistanceShown(10000, 70, 0), 7.0);
    EXPECT_DOUBLE_EQ(DistanceShown(10000, 70, 1), 4.375);
    // The totals page's one-step form gives the same value.
    EXPECT_DOUBLE_EQ(DistanceShown(10000, 70, 1), 10000 * 70 * 0.00000625);
    // Counts beyond 32 bits do not wrap.
    EXPECT_DOUBLE_EQ(DistanceKm(int64_t{5000000000}, 100), 5000000.0);
}

TEST(ActivityMeasures, SpeedFromStepsAndMinutes)
{
    // 10000 steps of 70 cm in 60 minutes: 7 km/h.
    EXPECT_NEAR(SpeedKmh(10000, 70, 60), 7.0, 1e-12);
    // Zero minutes give zero speed, with no division by zero.
    EXPECT_EQ(SpeedKmh(10000, 70, 0), 0.0);
}

TEST(ActivityMeasures, PeriodBreakdowns)
{
    // 1500 minutes = 1440 + 60, so 1 day, 1 hour and 0 minutes.
    EXPECT_EQ(BreakDownMinutes(1500), (PeriodBreakdown{1, 1, 0}));
    EXPECT_EQ(BreakDownMinutes(59), (PeriodBreakdown{0, 0, 59}));
    EXPECT_EQ(BreakDownMinutes(3 * 1440 + 23 * 60 + 7), (PeriodBreakdown{3, 23, 7}));
    // 90061000 ms = 90061 s = 1 day, 1 hour, 1 minute and 1 second. The second is dropped, so
    // 59999 ms gives all zeros.
    EXPECT_EQ(BreakDownMilliseconds(90061000), (PeriodBreakdown{1, 1, 1}));
    EXPECT_EQ(BreakDownMilliseconds(59999), (PeriodBreakdown{0, 0, 0}));
}

struct DayStep {
    year_month_day from;
    int days;
    year_month_day to;
    weekday wd;
};

class AddDaysTable : public ::testing::TestWithParam<DayStep>
{
};

TEST_P(AddDaysTable, MovesByWholeDays)
{
    const DayStep c = GetParam();
    const year_month_day result = AddDays(c.from, c.days);
    EXPECT_EQ(result, c.to);
    // The weekday is checked too, so an off-by-one day shows up even when the month and year are
    // right.
    EXPECT_EQ(weekday{sys_days{result}}, c.wd);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddDaysTable,
    ::testing::Values(
        // Wednesday 3 June 2015 back 3 days is Sunday 31 May; 7 on is Sunday 7 June.
        DayStep{2015y / June / 3, -3, 2015y / May / 31, Sunday},
        DayStep{2015y / May / 31, 7, 2015y / June / 7, Sunday},
        DayStep{2016y / February / 28, 1, 2016y / February / 29, Monday},
        DayStep{2015y / February / 28, 1, 2015y / March / 1, Sunday},
        DayStep{2015y / December / 31, 1, 2016y / January / 1, Friday},
        DayStep{2015y / January / 1, 0, 2015y / January / 1, Thursday},
        DayStep{2015y / March / 1, -366, 2014y / February / 28, Friday}));

TEST(ActivityMeasures, AddDaysLeavesAnInvalidDateAlone)
{
    const year_month_day bad = 2015y / February / 30;
    // A date that does not exist comes back unchanged rather than being normalised into March.
    EXPECT_EQ(AddDays(bad, 1), bad);
}
