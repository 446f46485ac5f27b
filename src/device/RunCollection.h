#pragma once

#include "device/DeviceLink.h"

// The collection run for the device discovery has just found (CurrentDrive): asks
// whether to collect (unless AutoConfirm), takes the device's data into the archive,
// logs the collection and starts the external tool when something was taken over,
// makes sure a file device carries the marker file, and reads the device's settings
// (status read with the clock message, or CLOCK.TXT) while it is still plugged in. A
// device collected since it was plugged in is left alone when a later search finds it
// again.
//
// The run works on the device as it was when it began: a device-change notification
// handled while it waits or shows a text may drop the device state, but the run keeps
// its handle until it ends, and a device found meanwhile is collected after it. Once the
// main window is closed, the program only ends: no new run starts.
void RunCollection(DeviceLink &link);

// The topic of the run's question (DialogService::Withdraw): it closes, as a no, when the
// device asked about goes.
inline constexpr char CollectQuestionTopic[] = "collection";

// The device label for a drive: "Q7 <text 0> (E:)", or without the letter for '*'.
std::u16string DeviceLabelText(char drive, int language);
