#pragma once

#include "device/ClockComparison.h"
#include "platform/ScsiTransport.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"

#include <functional>
#include <string>

// Shows a message to the user and returns when it was closed (a message box with OK).
using DeviceMessageHandler = std::function<void(const std::u16string &)>;

inline constexpr char StatusAnswerMagic[] = "PasuWatch";

// True when the answer begins with "PasuWatch".
bool HasStatusMagic(const DeviceBlock &answer);
// The stricter test of the clock check: "PasuWatch " and the model code in bytes 10-11.
bool HasClockCheckMagic(const DeviceBlock &answer);

// Loads the record from a status answer as the status read does: hour mode, Sped, Disp
// (each limited to 0..10), LED power, UStr, UPic, sleep schedule, Fahrenheit, echo flags,
// smart display. The alarm fields are not touched.
void LoadStatusAnswer(const DeviceBlock &answer, DeviceSettingsRecord &record);
// The smaller load of the clock check: hour mode, Sped, Disp, 36 bytes of UStr, 39 of UPic.
void LoadClockCheckAnswer(const DeviceBlock &answer, DeviceSettingsRecord &record);

// The status read after a collection: resets the record, reads the status answer with
// the tick-count challenge, shows the clock message (in `language`) through showMessage
// and loads the record; marks the device as seen. Returns false when no valid answer
// came (invalid handle, or no magic): the record then holds the reset values.
bool StatusRead(ScsiTransport &transport, DeviceState &device, DeviceSettingsRecord &record,
                int language, const DeviceMessageHandler &showMessage);
