#pragma once

#include "device/DeviceLink.h"

#include <ctime>

// What became of a time set sent to the current device.
enum class TimeSetOutcome {
    Sent,        // the block was taken, or CLOCK.TXT was written
    DeviceGone,  // the device is no longer there; nothing was written
    WriteFailed, // the device is there, but the block or the file could not be written
};

struct TimeSetResult {
    TimeSetOutcome Outcome = TimeSetOutcome::DeviceGone;
    int FineTune = 0; // the fine tune sent
    std::tm Time{};   // the PC's local time sent
};

// True while the current device can still be reached: a vendor-command device has its
// handle open (and its drive letter, when it has one, still exists); a file device's
// drive still exists as a removable drive.
bool CurrentDevicePresent(DeviceLink &link);

// The time set of a vendor-command device: the time-set command block built from the
// record at the current local time (fine tune TAdj when ManualFineTune is set, else
// TAdjSuggested), sent with WriteBlock on DeviceHandle.
TimeSetResult SendTimeSetBlock(DeviceLink &link);

// The time set of a file device: CLOCK.TXT rewritten with this fine tune and the
// record's hour mode, and [LastChange] stored in the settings file. A drive that is gone
// gets nothing, and nothing is stored.
TimeSetResult SendTimeSetClockFile(DeviceLink &link, int fineTune);
