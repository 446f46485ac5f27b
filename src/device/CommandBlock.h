#pragma once

#include "platform/ScsiTransport.h"
#include "state/DeviceSettingsRecord.h"

#include <ctime>

// The two forms of the command block; they differ only in bytes 30 and 31.
enum class CommandBlockForm {
    TimeSet, // hour mode from HMod; fine tune TAdj (manual) or TAdjSuggested (automatic)
    Factory, // 24-hour mode; fine tune TAdj
};

// Magic at the start of every command block; bytes 10-11 carry the model code and
// byte 12 the variant letter.
inline constexpr char CommandBlockMagic[] = "PasuWatch P2C V1";

// Byte offsets of the command block; the status answer uses the same places for the
// settings it reports back.
namespace BlockOffset
{
inline constexpr int Clock = 16;    // year-2000, month, day, hour, minute, second
inline constexpr int LastSet = 24;  // status answer only, same layout
inline constexpr int HourMode = 30; // 0x12 12-hour, 0x24 24-hour
inline constexpr int FineTune = 31; // signed 8-bit
inline constexpr int Sped = 32;
inline constexpr int Disp = 33;       // 10 bytes
inline constexpr int LedControl = 45; // 0xED when on
inline constexpr int LedFromHour = 46;
inline constexpr int LedToHour = 47;
inline constexpr int UStr = 48;   // 64 bytes in the block, 37 read back
inline constexpr int UPic = 112;  // 40 bytes
inline constexpr int Flags = 160; // bit 0 sleep monitor, bit 7 alarm, bit 6 alarm daily
inline constexpr int SleepStartHour = 161;
inline constexpr int SleepStartMinute = 162;
inline constexpr int SleepStopHour = 163;
inline constexpr int SleepStopMinute = 164;
inline constexpr int AlarmHour = 165;
inline constexpr int AlarmMinute = 166;
inline constexpr int Fahrenheit = 175;
inline constexpr int EchoFlags = 176;
inline constexpr int SmartDisplay = 193;
inline constexpr int ChallengeAnswer = 252; // status answer only, 4 bytes
} // namespace BlockOffset

inline constexpr uint8_t HourMode12 = 0x12;
inline constexpr uint8_t HourMode24 = 0x24;
inline constexpr uint8_t LedControlOn = 0xED;

// The device takes fine tunes of -99..99 seconds a day.
inline constexpr int FineTuneLimit = 99;

// The fine tune a block of this form carries: TAdj, or TAdjSuggested in the automatic
// time set, held to the device's range. A drift measured beyond it gets the strongest
// correction in the right direction instead of a byte that wraps to the other sign.
int FineTuneToSend(const DeviceSettingsRecord &record, bool manualFineTune, CommandBlockForm form);

// Fills a block from the record, the variant letter and the given local time.
DeviceBlock BuildCommandBlock(const DeviceSettingsRecord &record, char variantLetter,
                              bool manualFineTune, CommandBlockForm form, const std::tm &localTime);
// The same at the current local time (Clock::Current()).
DeviceBlock BuildCommandBlock(const DeviceSettingsRecord &record, char variantLetter,
                              bool manualFineTune, CommandBlockForm form);
