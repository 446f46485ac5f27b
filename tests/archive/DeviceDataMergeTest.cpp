/*
 * Tests how raw device memory becomes minute counts. Page and device records are built byte by
 * byte and their headers range-checked. They are then merged into a MonthMerge over an archive
 * folder that does not exist, so every cell starts at 0. Each test checks the cells filled and the
 * CounterDelta totals, covering how a value is shared over minutes, mission counting above a
 * threshold, spill into the next day and the cap at 65535.
 */
#include "archive/DeviceDataMerge.h"
#include "archive/DeviceDataFormat.h"
#include "archive/ImportContext.h"
#include "archive/MonthMerge.h"
#include "archive/StepArchive.h"

#include <gtest/gtest.h>

namespace
{

// Year byte, month, day and hour, then each value as a high-byte-first pair.
std::array<uint8_t, DevicePageRecordSize> PageBytes(int yearByte, int month, int day, int hour,
                                                    std::initializer_list<int> values)
{
    std::array<uint8_t, DevicePageRecordSize> bytes{};
    bytes[0] = static_cast<uint8_t>(yearByte);
    bytes[1] = static_cast<uint8_t>(month);
    bytes[2] = static_cast<uint8_t>(day);
    bytes[3] = static_cast<uint8_t>(hour);
    int k = 0;
    for (const int v : values) {
        bytes[4 + 2 * k] = static_cast<uint8_t>(v >> 8);
        bytes[5 + 2 * k] = static_cast<uint8_t>(v & 0xFF);
        ++k;
    }
    return bytes;
}

// The same header, 144 copies of the value low byte first, then byte 292 after the last pair: 15
// for the last record, 14 otherwise.
std::array<uint8_t, DeviceRecordSize> RecordBytes(int yearByte, int month, int day, int hour,
                                                  int value, bool last = false)
{
    std::array<uint8_t, DeviceRecordSize> bytes{};
    bytes[0] = static_cast<uint8_t>(yearByte);
    bytes[1] = static_cast<uint8_t>(month);
    bytes[2] = static_cast<uint8_t>(day);
    bytes[3] = static_cast<uint8_t>(hour);
    for (int i = 0; i < 144; ++i) {
        bytes[4 + 2 * i] = static_cast<uint8_t>(value & 0xFF);
        bytes[5 + 2 * i] = static_cast<uint8_t>(value >> 8);
    }
    bytes[292] = last ? 15 : 14;
    return bytes;
}

struct HeaderCase {
    int year, month, day, hour;
    bool page;   // a valid page record
    bool record; // a valid device record
};

class DeviceHeaders : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(DeviceHeaders, RangeChecks)
{
    const HeaderCase c = GetParam();
    EXPECT_EQ(ParsePageRecord(PageBytes(c.year, c.month, c.day, c.hour, {})).has_value(), c.page);
    EXPECT_EQ(ParseDeviceRecord(RecordBytes(c.year, c.month, c.day, c.hour, 0)).has_value(),
              c.record);
}

// Pages take year bytes 1 to 99, device records any nonzero one up to 255. Both need month 1 to
// 12, day 1 to 31 and hour 0 to 23, which also refuses all-0xFF memory.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceHeaders,
    ::testing::Values(
        HeaderCase{15, 5, 27, 10, true, true}, HeaderCase{1, 1, 1, 0, true, true},
        HeaderCase{23, 12, 31, 23, true, true},
        // Pages of 2024 and later are data too.
        HeaderCase{24, 5, 27, 10, true, true}, HeaderCase{26, 1, 31, 23, true, true},
        HeaderCase{99, 12, 1, 0, true, true}, HeaderCase{100, 5, 27, 10, false, true},
        // Erased memory reads as 0xFF throughout.
        HeaderCase{255, 255, 255, 255, false, false}, HeaderCase{255, 5, 27, 10, false, true},
        HeaderCase{0, 5, 27, 10, false, false}, HeaderCase{15, 0, 27, 10, false, false},
        HeaderCase{15, 13, 27, 10, false, false}, HeaderCase{15, 5, 0, 10, false, false},
        HeaderCase{15, 5, 32, 10, false, false}, HeaderCase{15, 5, 27, 24, false, false}));

class DeviceMerge : public ::testing::Test
{
protected:
    StepArchive archive{"/nonexistent-stridon-test"};
    MonthMerge merge{archive};
    CounterDelta delta;
};

// A page value covers two minutes, smaller half first: slot k of hour 10 fills minutes 600 + 2k
// and 601 + 2k. So 7 gives 3 and 4, 1 gives 0 and 1, and Minutes counts only minutes that got
// steps.
TEST_F(DeviceMerge, PageValueSevenGivesThreeAndFour)
{
    const auto record = ParsePageRecord(PageBytes(15, 5, 27, 10, {7, 0, 1}));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Year, 2015);
    MergePageRecord(*record, 0, merge, delta);
    EXPECT_EQ(merge.Cell(2015, 5, 27, 600), 3);
    EXPECT_EQ(merge.Cell(2015, 5, 27, 601), 4);
    EXPECT_EQ(merge.Cell(2015, 5, 27, 602), 0);
    EXPECT_EQ(merge.Cell(2015, 5, 27, 604), 0); // value 1: 0 and 1
    EXPECT_EQ(merge.Cell(2015, 5, 27, 605), 1);
    EXPECT_EQ(delta.Steps, 8);
    EXPECT_EQ(delta.Minutes, 3); // two minutes for 7, one for 1
}

struct SlightCase {
    int value;
    int slightMoving;
    int missionSteps;
    int missionMinutes;
};

class PageSlightMoving : public DeviceMerge, public ::testing::WithParamInterface<SlightCase>
{
};

TEST_P(PageSlightMoving, MissionsCountOnlyAboveTheThreshold)
{
    const SlightCase c = GetParam();
    MergePageRecord(*ParsePageRecord(PageBytes(15, 5, 27, 10, {c.value})), c.slightMoving, merge,
                    delta);
    EXPECT_EQ(delta.Steps, c.value);
    EXPECT_EQ(delta.MissionSteps, c.missionSteps);
    EXPECT_EQ(delta.MissionMinutes, c.missionMinutes);
}

// Mission counts take the whole value and both minutes only when the smaller half is above the
// threshold. 8 gives 4, above 3, while 7 gives 3 and 65535 gives 32767, neither above.
INSTANTIATE_TEST_SUITE_P(Table, PageSlightMoving,
                         ::testing::Values(SlightCase{7, 3, 0, 0}, SlightCase{8, 3, 8, 2},
                                           SlightCase{1, 0, 0, 0}, SlightCase{3, 0, 3, 2},
                                           SlightCase{65535, 32767, 0, 0}));

// A device value spreads over five minutes: value / 5 in each of the first four and the rest in
// the fifth, so 7 gives 1, 1, 1, 1, 3. 144 values fill twelve hours, from 10:00 through 21:59.
TEST_F(DeviceMerge, RecordValueSevenGivesOneFourTimesAndThree)
{
    const auto record = ParseDeviceRecord(RecordBytes(15, 5, 27, 10, 7, true));
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->Last);
    MergeDeviceRecord(*record, 0, merge, delta);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(merge.Cell(2015, 5, 27, 600 + i), 1);
    EXPECT_EQ(merge.Cell(2015, 5, 27, 604), 3);
    EXPECT_EQ(merge.Cell(2015, 5, 27, 21 * 60 + 59), 3); // the last minute of hour 21
    EXPECT_EQ(merge.Cell(2015, 5, 27, 22 * 60), 0);
    EXPECT_EQ(delta.Steps, 7 * 144);
    EXPECT_EQ(delta.Minutes, 5 * 144);
    // 7 div 5 is 1: above a threshold of 0, not above 1.
    EXPECT_EQ(delta.MissionSteps, 7 * 144);
    CounterDelta strict;
    MergeDeviceRecord(*record, 1, merge, strict);
    EXPECT_EQ(strict.MissionSteps, 0);
    EXPECT_EQ(strict.MissionMinutes, 0);
}

// Value 3 gives 0 to the first four minutes and 3 to the fifth, yet Minutes still counts five per
// value, and 3 / 5 = 0 is not above threshold 0.
TEST_F(DeviceMerge, RecordValueBelowFiveStillCountsFiveMinutes)
{
    MergeDeviceRecord(*ParseDeviceRecord(RecordBytes(15, 5, 27, 0, 3)), 0, merge, delta);
    EXPECT_EQ(merge.Cell(2015, 5, 27, 0), 0);
    EXPECT_EQ(merge.Cell(2015, 5, 27, 4), 3);
    EXPECT_EQ(delta.Minutes, 5 * 144);
    EXPECT_EQ(delta.MissionSteps, 0);
}

struct CarryCase {
    int month, day, hour;
    int nextYear, nextMonth, nextDay;
};

class RecordCarry : public DeviceMerge, public ::testing::WithParamInterface<CarryCase>
{
};

// Twelve hours from hour h leave 24 - h today and the rest tomorrow. From hour 20 that is four
// today and minutes 0 to 479 of the next day, with 480 empty; the cases cross a month end, a year
// end and 28 February 2015.
TEST_P(RecordCarry, HoursPastMidnightGoOnIntoTheNextDay)
{
    const CarryCase c = GetParam();
    MergeDeviceRecord(*ParseDeviceRecord(RecordBytes(15, c.month, c.day, c.hour, 5)), 0, merge,
                      delta);
    const int hoursToday = 24 - c.hour;
    // Each value 5 gives 1 step to each of its five minutes.
    EXPECT_EQ(merge.Cell(2015, c.month, c.day, 23 * 60 + 59), 1);
    EXPECT_EQ(merge.Cell(c.nextYear, c.nextMonth, c.nextDay, 0), 1);
    EXPECT_EQ(merge.Cell(c.nextYear, c.nextMonth, c.nextDay, (12 - hoursToday) * 60 - 1), 1);
    EXPECT_EQ(merge.Cell(c.nextYear, c.nextMonth, c.nextDay, (12 - hoursToday) * 60), 0);
    EXPECT_EQ(delta.Steps, 5 * 144);
}

INSTANTIATE_TEST_SUITE_P(Table, RecordCarry,
                         ::testing::Values(CarryCase{5, 27, 20, 2015, 5, 28},
                                           CarryCase{4, 30, 13, 2015, 5, 1},
                                           CarryCase{5, 31, 23, 2015, 6, 1},
                                           CarryCase{12, 31, 18, 2016, 1, 1},
                                           CarryCase{2, 28, 15, 2015, 3, 1}));

TEST_F(DeviceMerge, SaturatesAt65535)
{
    const auto record = ParsePageRecord(PageBytes(15, 5, 27, 10, {65535}));
    // Shares of 32767 and 32768: twice 65534 and a held 65535, three times both held.
    MergePageRecord(*record, 0, merge, delta);
    MergePageRecord(*record, 0, merge, delta);
    EXPECT_EQ(merge.Cell(2015, 5, 27, 600), 65534);
    EXPECT_EQ(merge.Cell(2015, 5, 27, 601), 65535);
    MergePageRecord(*record, 0, merge, delta);
    EXPECT_EQ(merge.Cell(2015, 5, 27, 600), 65535);
    // Cells are capped, but Steps adds the full value on every merge.
    EXPECT_EQ(delta.Steps, 3 * 65535);
}

} // namespace
