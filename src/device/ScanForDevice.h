#pragma once

#include "device/DeviceLink.h"

// True, with CurrentDrive '*' and DiskPath, when one of the disks without a drive
// letter is a vendor-command device. With `passedOver`, disks collected since they were
// plugged in are passed over, the first of them stored there.
bool ScanDiskInterfaces(DeviceLink &link, std::string *passedOver = nullptr);

// Searches D..Z in order, then the disks without a drive letter; sets CurrentDrive and
// starts the collection run, or shows that no device is there. Devices collected since
// they were plugged in come last, so a second device is found behind them. While a
// collection run is in progress the search waits until the run has ended, so the run's
// device and handle stay as they are and a second device is collected after the first.
void ScanForDevice(DeviceLink &link);
