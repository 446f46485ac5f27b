#pragma once

#include "state/SettingsValues.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The program's copy of the device's clock, display, alarm and schedule settings.
// Filled from the device (status answer or CLOCK.TXT), edited by the maintenance page,
// and written back as a command block or as CLOCK.TXT.
struct DeviceSettingsRecord {
    std::array<char, 37> UStr{};    // scrolling message: up to 36 characters and a zero
    std::array<uint8_t, 40> UPic{}; // picture columns; 0xFF behind the end of the picture
    std::array<int, 10> Disp{};     // display order, each 0..10
    int Sped = 0;                   // scroll speed 0..8
    int TAdj = 0;                   // clock fine tune, seconds per day, -99..99
    int TAdjSuggested = 0;          // fine tune from the measured drift, not clamped
    int HMod = 0;                   // 0 24-hour, 1 12-hour
    int SleepMonitorOn = 0;
    int SleepStartHour = 0;
    int SleepStartMinute = 0;
    int SleepStopHour = 0;
    int SleepStopMinute = 0;
    int SleepEveryDay = 0; // kept, never sent
    int AlarmOn = 0;
    int AlarmEveryDay = 0;
    int AlarmHour = 0;
    int AlarmMinute = 0;
    int SmartDisplay = 0;
    int LedPowerControl = 0;
    int LedPowerFromHour = 0;
    int LedPowerToHour = 0;
    int Fahrenheit = 0;
    int EchoFlag0 = 0;
    int EchoFlag1 = 0;

    // The message up to its terminator (at most 36 characters).
    std::string Message() const;
    // Stores a message, cut to 36 characters, the rest of the 37 bytes zero.
    void SetMessage(std::string_view text);
};

// The program-wide record.
extern DeviceSettingsRecord DeviceSettings;

inline constexpr std::array<int, 10> DefaultDisp{6, 0, 6, 9, 10, 4, 9, 0, 0, 0};
inline constexpr int DefaultSped = 4;

// Values when the main window opens, after the device reset: HMod from [LastChange]
// HourMode, TAdj and TAdjSuggested from [LastChange] FineTune, LED power control off
// from 8 to 18 o'clock. Every other field stays as it is.
void ApplyStartValues(DeviceSettingsRecord &record, int hourMode, int fineTune);
// The same from the settings read at start (Settings.HourMode, Settings.FineTune).
void ApplyStartValues(DeviceSettingsRecord &record, const SettingsValues &settings);

// The four resets; each touches exactly its own fields.
// When the device is dropped.
void ResetForForgetDevice(DeviceSettingsRecord &record);
// Before reading CLOCK.TXT.
void ResetBeforeClockFile(DeviceSettingsRecord &record);
// Before the status read after a collection.
void ResetBeforeStatusRead(DeviceSettingsRecord &record);
// Before the clock check of the maintenance page.
void ResetBeforeClockCheck(DeviceSettingsRecord &record);
