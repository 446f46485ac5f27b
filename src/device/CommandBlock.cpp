/*
 * Builds the fixed-layout block sent to the device. It holds the magic and model bytes, the local
 * clock, and each setting of the DeviceSettingsRecord at its BlockOffset place. FineTuneToSend
 * picks and clamps the fine-tune value. The four-argument BuildCommandBlock reads the current
 * clock and passes it on to the five-argument one.
 */
#include "device/CommandBlock.h"

#include "platform/Clock.h"
#include "state/AppConstants.h"

#include <algorithm>
#include <cstring>

int FineTuneToSend(const DeviceSettingsRecord &record, bool manualFineTune, CommandBlockForm form)
{
    // Only an automatic time set sends the suggested value; the factory form and a manual fine
    // tune send TAdj.
    const bool suggested = form == CommandBlockForm::TimeSet && !manualFineTune;
    // Example: a TAdjSuggested of 130 becomes 99, and one of -150 becomes -99.
    return std::clamp(suggested ? record.TAdjSuggested : record.TAdj, -FineTuneLimit,
                      FineTuneLimit);
}

DeviceBlock BuildCommandBlock(const DeviceSettingsRecord &record, char variantLetter,
                              bool manualFineTune, CommandBlockForm form, const std::tm &localTime)
{
    DeviceBlock block{};
    // The 16 magic bytes are copied first; bytes 10..12 are then overwritten with the model code
    // and the variant letter.
    std::memcpy(block.data(), CommandBlockMagic, 16);
    block[10] = static_cast<uint8_t>(ModelCode[0]);
    block[11] = static_cast<uint8_t>(ModelCode[1]);
    block[12] = static_cast<uint8_t>(variantLetter);

    // The year is stored as years past 2000: tm_year 125 gives 125 + 1900 - 2000 = 25. tm_mon
    // counts from 0, hence the added 1.
    block[BlockOffset::Clock + 0] = static_cast<uint8_t>(localTime.tm_year + 1900 - 2000);
    block[BlockOffset::Clock + 1] = static_cast<uint8_t>(localTime.tm_mon + 1);
    block[BlockOffset::Clock + 2] = static_cast<uint8_t>(localTime.tm_mday);
    block[BlockOffset::Clock + 3] = static_cast<uint8_t>(localTime.tm_hour);
    block[BlockOffset::Clock + 4] = static_cast<uint8_t>(localTime.tm_min);
    block[BlockOffset::Clock + 5] = static_cast<uint8_t>(localTime.tm_sec);

    // The factory form always sends 24-hour mode, whatever HMod holds.
    block[BlockOffset::HourMode] =
        form == CommandBlockForm::TimeSet && record.HMod != 0 ? HourMode12 : HourMode24;
    block[BlockOffset::FineTune] =
        static_cast<uint8_t>(FineTuneToSend(record, manualFineTune, form) & 0xFF);
    block[BlockOffset::Sped] = static_cast<uint8_t>(record.Sped);
    for (int i = 0; i < 10; ++i)
        block[BlockOffset::Disp + i] = static_cast<uint8_t>(record.Disp[i]);

    block[BlockOffset::LedControl] = record.LedPowerControl ? LedControlOn : 0;
    block[BlockOffset::LedFromHour] = static_cast<uint8_t>(record.LedPowerFromHour);
    block[BlockOffset::LedToHour] = static_cast<uint8_t>(record.LedPowerToHour);

    // The user string is copied up to its first zero or 36 characters; the rest of the 64-byte
    // area stays zero from the value-initialised block.
    for (int i = 0; i < 36 && record.UStr[i] != 0; ++i)
        block[BlockOffset::UStr + i] = static_cast<uint8_t>(record.UStr[i]);

    std::memcpy(block.data() + BlockOffset::UPic, record.UPic.data(), 40);
    // The firmware takes 0xFF as the end of the picture: trailing blank columns, 0x00
    // or 0xFF, all become 0xFF.
    for (int i = BlockOffset::UPic + 39; i >= BlockOffset::UPic; --i) {
        // The scan from the end stops at the first column that is neither 0x00 nor 0xFF, so a
        // picture that is all 0x00 becomes all 0xFF.
        if (block[i] != 0x00 && block[i] != 0xFF)
            break;
        block[i] = 0xFF;
    }

    uint8_t flags = 0;
    if (record.SleepMonitorOn)
        flags |= 0x01;
    if (record.AlarmOn)
        flags |= 0x80;
    // The every-day bit is set only with the alarm on, so AlarmEveryDay alone sends no flag.
    if (record.AlarmOn && record.AlarmEveryDay)
        flags |= 0x40;
    block[BlockOffset::Flags] = flags;
    block[BlockOffset::SleepStartHour] = static_cast<uint8_t>(record.SleepStartHour);
    block[BlockOffset::SleepStartMinute] = static_cast<uint8_t>(record.SleepStartMinute);
    block[BlockOffset::SleepStopHour] = static_cast<uint8_t>(record.SleepStopHour);
    block[BlockOffset::SleepStopMinute] = static_cast<uint8_t>(record.SleepStopMinute);
    block[BlockOffset::AlarmHour] = static_cast<uint8_t>(record.AlarmHour);
    block[BlockOffset::AlarmMinute] = static_cast<uint8_t>(record.AlarmMinute);
    block[BlockOffset::Fahrenheit] = record.Fahrenheit ? 1 : 0;
    block[BlockOffset::EchoFlags] =
        static_cast<uint8_t>((record.EchoFlag0 ? 0x01 : 0) | (record.EchoFlag1 ? 0x02 : 0));
    // SmartDisplay goes out as 0xFF or 0, not as 1 or 0 like Fahrenheit.
    block[BlockOffset::SmartDisplay] = record.SmartDisplay ? 0xFF : 0;
    return block;
}

DeviceBlock BuildCommandBlock(const DeviceSettingsRecord &record, char variantLetter,
                              bool manualFineTune, CommandBlockForm form)
{
    return BuildCommandBlock(record, variantLetter, manualFineTune, form,
                             Clock::Current().LocalNow());
}
