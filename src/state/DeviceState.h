#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What device discovery knows of the device in use; read by every device part.
struct DeviceState {
    char CurrentDrive = 0; // 0 none, 'D'..'Z' a drive, '*' vendor device without letter
    bool VendorDevice = false;
    char VariantLetter = 0;
    bool DeviceHoldsData = false;
    int DeviceHandle = -1; // open handle of a vendor-command device, -1 when none
    int DisplayMode = 0;   // 0 text day files, 1 binary day files or vendor device
    int ManualFineTune = 1;
    bool FactoryModeActive = false;
    bool DeviceSeen = false;
    char CollectingDrive = 0; // set while a collection run is in progress

    // Kept by discovery and the collection run so that neither pulls the device from
    // under the other.
    bool CollectionActive = false; // a collection run is in progress
    int CollectingHandle = -1;     // the handle that run uses; it closes it at its end
    bool CollectingVendor = false; // that run's device is driven by its own commands
    std::string CollectingDisk;    // the disk below that run's device; empty when unknown
    bool RescanPending = false;    // a search was asked for during the run
    uint32_t PendingArrivals = 0;  // drive letters that arrived during the run
    int DeviceChangeDepth = 0;     // device-change handlers now running
    // The factory set-up is handling a device change; one arriving meanwhile returns.
    bool FactoryChangeBusy = false;

    // Devices collected since they were plugged in (see CollectedDevices.h).
    uint32_t CollectedDrives = 0;            // bit n for the letter 'A' + n
    std::vector<std::string> CollectedDisks; // disk paths of devices without a letter
    std::string DiskPath;                    // the disk path of the device when CurrentDrive is '*'
};

extern DeviceState Device;
