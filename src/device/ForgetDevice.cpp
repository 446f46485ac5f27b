/*
 * Clears the device fields of DeviceState, releases the handle and resets the settings record, so
 * that discovery starts over with the device marked as seen.
 */
#include "device/ForgetDevice.h"

#include "device/TestDrive.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"

void ForgetDevice(DeviceLink &link)
{
    DeviceState &state = *link.State;
    state.CurrentDrive = 0;
    state.VendorDevice = false;
    state.VariantLetter = 0;
    state.DeviceHoldsData = false;
    state.DeviceSeen = true;
    ReleaseDeviceHandle(link, false);
    state.CollectingDrive = 0;
    // A link without a record leaves the settings untouched.
    if (link.Record)
        ResetForForgetDevice(*link.Record);
}
