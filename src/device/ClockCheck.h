#pragma once

#include "device/ClockComparison.h"
#include "platform/ScsiTransport.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"

#include <optional>
#include <string>

// What the clock check found; the maintenance page shows the difference text in its
// status line and then Message in a message box.
struct ClockCheckResult {
    ClockComparison Comparison;
    std::u16string Message; // catalogue text 88, filled in
};

// The clock check of the maintenance page: reads the status answer with the challenge 0
// and, when it begins with "PasuWatch " and carries the model code, resets the record
// (the reset before the clock check), compares the clocks (TAdj and TAdjSuggested by
// ManualFineTune) and loads hour mode, Sped, Disp, UStr and UPic from it. The message is
// in `language`. Empty when there is no device (the record is then reset) or no valid
// answer (the record is left as it was).
std::optional<ClockCheckResult> ClockCheck(ScsiTransport &transport, const DeviceState &device,
                                           DeviceSettingsRecord &record, int language);
