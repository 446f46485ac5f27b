#pragma once

#include "device/DeviceLink.h"

#include <string>

// True when the drive with this letter is the device disk: a removable drive whose
// inquiry answer names the device (then its volume is opened into DeviceHandle), or that
// holds day files or the marker file in its root. Sets VendorDevice, VariantLetter,
// DeviceHoldsData and DisplayMode (and writes [Advance] DisplayMode for day files), not
// CurrentDrive; a file device clears VendorDevice and DeviceHoldsData.
bool TestDrive(DeviceLink &link, char letter);

// True when the disk reached by this path answers as a vendor-command device; its path
// is then opened into DeviceHandle. Same side effects as TestDrive.
bool TestDiskInterface(DeviceLink &link, const std::string &path);

// Gives up DeviceHandle before another handle takes its place: unlocked and closed, or,
// when it is the handle of the collection run in progress, left to that run.
void ReleaseDeviceHandle(DeviceLink &link, bool unlock);
