/*
 * Tests of the reset helpers of the device settings record: each test builds a record with Dirty,
 * applies one helper, and checks which fields take reset values and which keep the dirty ones.
 * Three helpers group the checks: the display defaults, the device flags that none of these resets
 * may touch, and a sum of the eleven schedule fields. That sum is 11 when each field keeps the 1
 * that Dirty gives it, and the tests expect 0 from a reset that clears the schedule.
 */
#include "state/DeviceSettingsRecord.h"

#include <gtest/gtest.h>

namespace
{

// A record whose every field differs from every reset value.
DeviceSettingsRecord Dirty()
{
    DeviceSettingsRecord r;
    // Filling whole arrays makes any byte a reset leaves alone easy to spot against a zero or 0xFF
    // it writes.
    r.UStr.fill('x');
    r.UPic.fill(0x11);
    r.Disp.fill(3);
    r.Sped = 8;
    r.TAdj = 50;
    r.TAdjSuggested = 60;
    r.HMod = 1;
    // Chained assignment sets each of these fields to 1, and ScheduleSum relies on that.
    r.SleepMonitorOn = r.SleepStartHour = r.SleepStartMinute = 1;
    r.SleepStopHour = r.SleepStopMinute = r.SleepEveryDay = 1;
    r.AlarmOn = r.AlarmEveryDay = r.AlarmHour = r.AlarmMinute = 1;
    r.SmartDisplay = r.LedPowerControl = r.Fahrenheit = r.EchoFlag0 = r.EchoFlag1 = 1;
    r.LedPowerFromHour = 3;
    r.LedPowerToHour = 4;
    return r;
}

// The display values each reset below is expected to write, whatever the record held before.
void ExpectDisplayDefaults(const DeviceSettingsRecord &r)
{
    EXPECT_EQ(r.Disp, (std::array<int, 10>{6, 0, 6, 9, 10, 4, 9, 0, 0, 0}));
    EXPECT_EQ(r.Sped, 4);
    EXPECT_EQ(r.TAdj, 0);
    EXPECT_EQ(r.TAdjSuggested, 0);
    EXPECT_EQ(r.HMod, 0);
}

// These are exactly the values Dirty gave the flags, so a match proves the reset left them alone.
void ExpectUntouchedDeviceFlags(const DeviceSettingsRecord &r)
{
    EXPECT_EQ(r.LedPowerControl, 1);
    EXPECT_EQ(r.LedPowerFromHour, 3);
    EXPECT_EQ(r.LedPowerToHour, 4);
    EXPECT_EQ(r.Fahrenheit, 1);
    EXPECT_EQ(r.EchoFlag0, 1);
    EXPECT_EQ(r.EchoFlag1, 1);
}

// Adds the eleven schedule fields: 11 after Dirty, since each is 1, and 0 when a reset clears
// them.
int ScheduleSum(const DeviceSettingsRecord &r)
{
    return r.SleepMonitorOn + r.SleepStartHour + r.SleepStartMinute + r.SleepStopHour +
           r.SleepStopMinute + r.SleepEveryDay + r.AlarmOn + r.AlarmEveryDay + r.AlarmHour +
           r.AlarmMinute + r.SmartDisplay;
}

} // namespace

TEST(DeviceSettingsRecord, StartValuesSetOnlyTheirOwnFields)
{
    DeviceSettingsRecord r = Dirty();
    // The 0 shows up in HMod and the -12 in both TAdj and TAdjSuggested, while the LED power
    // window becomes off, from 8 to 18.
    ApplyStartValues(r, 0, -12);
    EXPECT_EQ(r.HMod, 0);
    EXPECT_EQ(r.TAdj, -12);
    EXPECT_EQ(r.TAdjSuggested, -12);
    EXPECT_EQ(r.LedPowerControl, 0);
    EXPECT_EQ(r.LedPowerFromHour, 8);
    EXPECT_EQ(r.LedPowerToHour, 18);
    // Everything else keeps what the device reset gave it.
    const DeviceSettingsRecord dirty = Dirty();
    EXPECT_EQ(r.UStr, dirty.UStr);
    EXPECT_EQ(r.UPic, dirty.UPic);
    EXPECT_EQ(r.Disp, dirty.Disp);
    EXPECT_EQ(r.Sped, 8);
    // 11 means not one schedule field lost the 1 that Dirty set.
    EXPECT_EQ(ScheduleSum(r), 11);
    EXPECT_EQ(r.Fahrenheit, 1);
    EXPECT_EQ(r.EchoFlag0, 1);
    EXPECT_EQ(r.EchoFlag1, 1);
}

TEST(DeviceSettingsRecord, ForgetDeviceTouchesFirstBytesAndSchedule)
{
    DeviceSettingsRecord r = Dirty();
    ResetForForgetDevice(r);
    // Only the first byte of each buffer is reset: UStr[1] and UPic[1] still hold the dirty
    // values.
    EXPECT_EQ(r.UStr[0], 0);
    EXPECT_EQ(r.UStr[1], 'x');
    EXPECT_EQ(r.UPic[0], 0xFF);
    EXPECT_EQ(r.UPic[1], 0x11);
    ExpectDisplayDefaults(r);
    EXPECT_EQ(ScheduleSum(r), 0);
    ExpectUntouchedDeviceFlags(r);
}

TEST(DeviceSettingsRecord, BeforeClockFileKeepsSchedule)
{
    DeviceSettingsRecord r = Dirty();
    ResetBeforeClockFile(r);
    // A value-initialised array is 37 zero chars, so the whole text buffer must be cleared.
    EXPECT_EQ(r.UStr, (std::array<char, 37>{}));
    for (uint8_t b : r.UPic)
        EXPECT_EQ(b, 0xFF);
    ExpectDisplayDefaults(r);
    // Unlike the status-read reset below, the schedule keeps its sum of 11.
    EXPECT_EQ(ScheduleSum(r), 11);
    ExpectUntouchedDeviceFlags(r);
}

TEST(DeviceSettingsRecord, BeforeStatusReadClearsScheduleToo)
{
    DeviceSettingsRecord r = Dirty();
    ResetBeforeStatusRead(r);
    EXPECT_EQ(r.UStr, (std::array<char, 37>{}));
    for (uint8_t b : r.UPic)
        EXPECT_EQ(b, 0xFF);
    ExpectDisplayDefaults(r);
    EXPECT_EQ(ScheduleSum(r), 0);
    ExpectUntouchedDeviceFlags(r);
}

TEST(DeviceSettingsRecord, BeforeClockCheckLeavesLastBytes)
{
    DeviceSettingsRecord r = Dirty();
    ResetBeforeClockCheck(r);
    // Indices 0 to 35 are cleared, and UStr[36], the last of its 37 chars, keeps 'x'.
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(r.UStr[i], 0);
    EXPECT_EQ(r.UStr[36], 'x');
    for (int i = 0; i < 39; ++i)
        EXPECT_EQ(r.UPic[i], 0xFF);
    // UPic is set to 0xFF up to index 38 only, so index 39 keeps 0x11.
    EXPECT_EQ(r.UPic[39], 0x11);
    ExpectDisplayDefaults(r);
    EXPECT_EQ(ScheduleSum(r), 11);
    ExpectUntouchedDeviceFlags(r);
}

TEST(DeviceSettingsRecord, MessageIsCutAt36)
{
    DeviceSettingsRecord r;
    // From 40 characters only 36 are kept, and byte 36 is written as a terminator.
    r.SetMessage(std::string(40, 'a'));
    EXPECT_EQ(r.Message(), std::string(36, 'a'));
    EXPECT_EQ(r.UStr[36], 0);
    // All 37 bytes are non-zero here, so Message caps its length at 36 instead of relying on a
    // terminator.
    r.UStr.fill('b'); // no terminator at all still reads 36 characters
    EXPECT_EQ(r.Message(), std::string(36, 'b'));
}
