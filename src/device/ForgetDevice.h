#pragma once

#include "device/DeviceLink.h"

// Drops the device: no current drive, flags cleared, DeviceHandle closed (no unlock),
// CollectingDrive 0, the device settings record back to its defaults; the device
// counts as seen.
void ForgetDevice(DeviceLink &link);
