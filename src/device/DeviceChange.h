#pragma once

#include "device/DeviceLink.h"

#include "platform/Hotplug.h"

#include <string>

// The first handler of a device-change notification: a removed CurrentDrive is dropped,
// every arrived letter D..Z is tested and, when it is the device, collected.
void HandleDeviceArrivalRemoval(DeviceLink &link, const HotplugEvent &change);

// The second handler, for every notification: drops a device that is no longer there
// and searches again.
void HandleDeviceChange(DeviceLink &link);

// What was put off while a collection run was in progress: the drives that arrived
// meanwhile are tested (and collected) in order, then a search asked for meanwhile runs.
// Called once the run and the notification handling around it have ended.
void RunPendingDeviceWork(DeviceLink &link);

// Both handlers in their order; what the main window calls for each notification.
// With the factory set-up open, nothing is done.
void OnDeviceChange(DeviceLink &link, const HotplugEvent &change);

// True when the disk at diskPath is still plugged in, bare or below a drive letter.
bool DiskPluggedIn(const DeviceLink &link, const std::string &diskPath);

// True while the device of the collection run in progress is still there: a file device
// until it is dropped, a Q7 driven by its own commands while its disk is plugged in,
// also when it was mounted or unmounted meanwhile.
bool CollectingDevicePresent(const DeviceLink &link);
