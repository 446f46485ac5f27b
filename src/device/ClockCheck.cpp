#include "device/ClockCheck.h"

#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "device/StatusRead.h"
#include "platform/Clock.h"

std::optional<ClockCheckResult> ClockCheck(ScsiTransport &transport, const DeviceState &device,
                                           DeviceSettingsRecord &record)
{
    ResetBeforeClockCheck(record);
    if (device.CurrentDrive == 0)
        return std::nullopt;
    const std::time_t pcTime = Clock::Current().Now();
    DeviceBlock answer{};
    transport.ReadStatus(device.DeviceHandle, answer, 0);
    if (!HasClockCheckMagic(answer))
        return std::nullopt;
    ClockCheckResult result;
    result.Comparison = CompareClocks(answer, pcTime, device.ManualFineTune != 0);
    record.TAdj = result.Comparison.TAdj;
    record.TAdjSuggested = result.Comparison.TAdjSuggested;
    result.Message = FormatClockMessage(GetMessageText(Msg::ClockMessage), device.CurrentDrive,
                                        device.VariantLetter, result.Comparison);
    LoadClockCheckAnswer(answer, record);
    return result;
}
