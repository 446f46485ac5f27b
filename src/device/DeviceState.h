#pragma once

// What device discovery knows of the device in use; read by every device part.
struct DeviceState {
    char CurrentDrive = 0;    // 0 none, 'D'..'Z' a drive, '*' vendor device without letter
    bool VendorDevice = false;
    char VariantLetter = 0;
    bool DeviceHoldsData = false;
    int DeviceHandle = -1;    // open handle of a vendor-command device, -1 when none
    int DisplayMode = 0;      // 0 text day files, 1 binary day files or vendor device
    int ManualFineTune = 1;
    bool FactoryModeActive = false;
    bool DeviceSeen = false;
    char CollectingDrive = 0; // set while a collection run is in progress
};

extern DeviceState Device;
