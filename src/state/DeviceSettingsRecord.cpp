/*
 * Defines the program-wide settings record, its bounded message accessors and the resets. The
 * resets combine two helpers: DisplayDefaults restores display order, speed, fine tune and hour
 * mode, and ScheduleOff zeroes the sleep, alarm and smart-display fields.
 */
#include "state/DeviceSettingsRecord.h"

#include <algorithm>
#include <cstring>

DeviceSettingsRecord DeviceSettings;

std::string DeviceSettingsRecord::Message() const
{
    // Only the first 36 bytes are searched. With no zero among them all 36 are returned, and byte
    // 36 is never read.
    const auto end = std::find(UStr.begin(), UStr.begin() + 36, '\0');
    return std::string(UStr.begin(), end);
}

void DeviceSettingsRecord::SetMessage(std::string_view text)
{
    // Clearing first guarantees a terminator: "Hello" leaves bytes 5..36 zero. Text is cut by
    // bytes, not by characters.
    UStr.fill(0);
    const std::size_t length = std::min<std::size_t>(text.size(), 36);
    std::memcpy(UStr.data(), text.data(), length);
}

namespace
{

void DisplayDefaults(DeviceSettingsRecord &record)
{
    record.Disp = DefaultDisp;
    record.Sped = DefaultSped;
    record.TAdj = 0;
    record.TAdjSuggested = 0;
    record.HMod = 0;
}

void ScheduleOff(DeviceSettingsRecord &record)
{
    record.SleepMonitorOn = 0;
    record.SleepStartHour = 0;
    record.SleepStartMinute = 0;
    record.SleepStopHour = 0;
    record.SleepStopMinute = 0;
    record.SleepEveryDay = 0;
    record.AlarmOn = 0;
    record.AlarmEveryDay = 0;
    record.AlarmHour = 0;
    record.AlarmMinute = 0;
    record.SmartDisplay = 0;
}

} // namespace

void ApplyStartValues(DeviceSettingsRecord &record, int hourMode, int fineTune)
{
    // Only these fields: the others keep the defaults the device reset gave them, which
    // the maintenance and factory pages send.
    record.HMod = hourMode;
    record.TAdj = fineTune;
    record.TAdjSuggested = fineTune;
    record.LedPowerControl = 0;
    record.LedPowerFromHour = 8;
    record.LedPowerToHour = 18;
}

void ApplyStartValues(DeviceSettingsRecord &record, const SettingsValues &settings)
{
    ApplyStartValues(record, settings.HourMode, settings.FineTune);
}

void ResetForForgetDevice(DeviceSettingsRecord &record)
{
    // Only the first byte of each array is set. This makes Message() empty and marks the picture
    // as ending at column 0, while the later bytes keep their old contents.
    record.UStr[0] = 0;
    record.UPic[0] = 0xFF;
    DisplayDefaults(record);
    ScheduleOff(record);
}

void ResetBeforeClockFile(DeviceSettingsRecord &record)
{
    record.UStr.fill(0);
    record.UPic.fill(0xFF);
    DisplayDefaults(record);
}

void ResetBeforeStatusRead(DeviceSettingsRecord &record)
{
    ResetBeforeClockFile(record);
    ScheduleOff(record);
}

void ResetBeforeClockCheck(DeviceSettingsRecord &record)
{
    // Unlike ResetBeforeClockFile, this leaves the last byte of UStr and of UPic untouched.
    std::fill_n(record.UStr.begin(), 36, '\0');
    std::fill_n(record.UPic.begin(), 39, uint8_t{0xFF});
    DisplayDefaults(record);
}
