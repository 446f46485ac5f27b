#include "device/ClockCheck.h"

#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "device/StatusRead.h"
#include "platform/Clock.h"

std::optional<ClockCheckResult> ClockCheck(ScsiTransport &transport, const DeviceState &device,
                                           DeviceSettingsRecord &record, int language)
{
    if (device.CurrentDrive == 0) {
        ResetBeforeClockCheck(record);
        return std::nullopt;
    }
    const std::time_t pcTime = Clock::Current().Now();
    DeviceBlock answer{};
    transport.ReadStatus(device.DeviceHandle, answer, 0);
    // Without a valid answer the record keeps what the device told before: the reset's
    // defaults would go out with the next time set and wipe the device's message,
    // picture and display order.
    if (!HasClockCheckMagic(answer))
        return std::nullopt;
    ResetBeforeClockCheck(record);
    ClockCheckResult result;
    result.Comparison = CompareClocks(answer, pcTime, device.ManualFineTune != 0);
    record.TAdj = result.Comparison.TAdj;
    record.TAdjSuggested = result.Comparison.TAdjSuggested;
    result.Message =
        FormatClockMessage(GetMessageText(language, Msg::ClockMessage), device.CurrentDrive,
                           device.VariantLetter, result.Comparison);
    LoadClockCheckAnswer(answer, record);
    return result;
}
