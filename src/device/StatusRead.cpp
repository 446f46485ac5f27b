/*
 * Reads and interprets the device's status answer. StatusRead resets the record, requests the
 * status with a tick-count challenge and checks the magic text. It then compares the device and PC
 * clocks, shows the clock message and copies the settings out with LoadStatusAnswer. The clock
 * check validates with the stricter HasClockCheckMagic and copies less through
 * LoadClockCheckAnswer.
 */
#include "device/StatusRead.h"

#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "device/CommandBlock.h"
#include "platform/Clock.h"
#include "platform/CoreLog.h"
#include "state/AppConstants.h"

#include <algorithm>
#include <cstring>

bool HasStatusMagic(const DeviceBlock &answer)
{
    // Only the 9 characters of the magic are compared, not its terminating zero.
    return std::memcmp(answer.data(), StatusAnswerMagic, 9) == 0;
}

bool HasClockCheckMagic(const DeviceBlock &answer)
{
    // HasStatusMagic runs first, so a block without "PasuWatch" fails before bytes 9 to 11 are
    // looked at.
    return HasStatusMagic(answer) && answer[9] == ' ' && answer[10] == ModelCode[0] &&
           answer[11] == ModelCode[1];
}

void LoadStatusAnswer(const DeviceBlock &answer, DeviceSettingsRecord &record)
{
    record.HMod = answer[BlockOffset::HourMode] == HourMode12 ? 1 : 0;
    record.Sped = answer[BlockOffset::Sped];
    // Each display slot is clamped, so a stored 200 becomes 10.
    for (int i = 0; i < 10; ++i)
        record.Disp[i] = std::clamp<int>(answer[BlockOffset::Disp + i], 0, 10);
    record.LedPowerControl = answer[BlockOffset::LedControl] == LedControlOn ? 1 : 0;
    record.LedPowerFromHour = answer[BlockOffset::LedFromHour];
    record.LedPowerToHour = answer[BlockOffset::LedToHour];
    std::memcpy(record.UStr.data(), answer.data() + BlockOffset::UStr, 37);
    // A full 37 bytes without terminator would leave the message unterminated.
    record.UStr[36] = 0;
    std::memcpy(record.UPic.data(), answer.data() + BlockOffset::UPic, 40);
    // SleepEveryDay is always cleared; no byte of the answer is read for it.
    record.SleepEveryDay = 0;
    // Only single bits are kept: bit 0 of Flags and of the Fahrenheit byte, and bits 0 and 1 of
    // EchoFlags.
    record.SleepMonitorOn = answer[BlockOffset::Flags] & 0x01;
    record.SleepStartHour = answer[BlockOffset::SleepStartHour];
    record.SleepStartMinute = answer[BlockOffset::SleepStartMinute];
    record.SleepStopHour = answer[BlockOffset::SleepStopHour];
    record.SleepStopMinute = answer[BlockOffset::SleepStopMinute];
    record.Fahrenheit = answer[BlockOffset::Fahrenheit] & 0x01;
    record.EchoFlag0 = answer[BlockOffset::EchoFlags] & 0x01;
    record.EchoFlag1 = (answer[BlockOffset::EchoFlags] >> 1) & 0x01;
    record.SmartDisplay = answer[BlockOffset::SmartDisplay] != 0 ? 1 : 0;
}

void LoadClockCheckAnswer(const DeviceBlock &answer, DeviceSettingsRecord &record)
{
    record.HMod = answer[BlockOffset::HourMode] == HourMode12 ? 1 : 0;
    // The scroll speed is taken as the status read takes it: a time set that follows
    // sends it back unchanged instead of the reset's default.
    record.Sped = answer[BlockOffset::Sped];
    for (int i = 0; i < 10; ++i)
        record.Disp[i] = std::clamp<int>(answer[BlockOffset::Disp + i], 0, 10);
    // No terminator is forced here: only 36 bytes of UStr and 39 of UPic are copied, so the
    // element after each copy keeps whatever the record held before.
    std::memcpy(record.UStr.data(), answer.data() + BlockOffset::UStr, 36);
    std::memcpy(record.UPic.data(), answer.data() + BlockOffset::UPic, 39);
}

bool StatusRead(ScsiTransport &transport, DeviceState &device, DeviceSettingsRecord &record,
                int language, const DeviceMessageHandler &showMessage)
{
    // The reset comes first, so every false return leaves the record at its reset values.
    ResetBeforeStatusRead(record);
    if (device.DeviceHandle == InvalidDeviceHandle)
        return false;

    const Clock &clock = Clock::Current();
    const std::time_t pcTime = clock.Now();
    DeviceBlock answer{};
    // The challenge is the tick count at this read XORed with StatusChallengeKey.
    const int result =
        transport.ReadStatus(device.DeviceHandle, answer, clock.TickCount() ^ StatusChallengeKey);
    // A transport error is only logged. The magic test below decides whether the answer is used,
    // and a buffer left zeroed fails that test.
    if (result != 0)
        CoreLog::Report(LogArea::Device, "status not read: " + TransportResultText(result));
    if (!HasStatusMagic(answer))
        return false;

    // The PC time was taken before the request. The TAdj values are stored before the message is
    // shown.
    const ClockComparison comparison = CompareClocks(answer, pcTime, device.ManualFineTune != 0);
    record.TAdj = comparison.TAdj;
    record.TAdjSuggested = comparison.TAdjSuggested;
    if (showMessage)
        showMessage(FormatClockMessage(GetMessageText(language, Msg::ClockMessage),
                                       device.CurrentDrive, device.VariantLetter, comparison));
    // The settings are loaded only after showMessage returns, that is, once the message has been
    // closed.
    LoadStatusAnswer(answer, record);
    device.DeviceSeen = true;
    return true;
}
