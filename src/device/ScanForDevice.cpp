#include "device/ScanForDevice.h"

#include "app/AddedTexts.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ShellHooks.h"
#include "device/CollectedDevices.h"
#include "device/TestDrive.h"
#include "platform/DiskInterfaces.h"
#include "platform/Volumes.h"
#include "state/DeviceState.h"

namespace
{

// Gives up what the test of a device passed over found, so the next test starts clean.
void SetAside(DeviceLink &link)
{
    ReleaseDeviceHandle(link, true);
    link.State->VendorDevice = false;
    link.State->VariantLetter = 0;
    link.State->DeviceHoldsData = false;
}

bool TakeDisk(DeviceLink &link, const std::string &path)
{
    if (!TestDiskInterface(link, path))
        return false;
    link.State->CurrentDrive = '*';
    link.State->DiskPath = path;
    return true;
}

} // namespace

bool ScanDiskInterfaces(DeviceLink &link, std::string *passedOver)
{
    for (const std::string &path : link.Disks->Paths()) {
        if (!TakeDisk(link, path))
            continue;
        if (!passedOver || !WasCollectedDisk(*link.State, path))
            return true;
        if (passedOver->empty())
            *passedOver = path;
        link.State->CurrentDrive = 0;
        SetAside(link);
    }
    return false;
}

void ScanForDevice(DeviceLink &link)
{
    DeviceState &state = *link.State;
    if (state.CollectionActive) {
        state.RescanPending = true;
        return;
    }
    state.RescanPending = false;
    state.CurrentDrive = 0;
    state.VendorDevice = false;
    state.DeviceHoldsData = false;

    // A device collected since it was plugged in is passed over, so that it hides no
    // other device behind it; when there is no other, the first of them is the device
    // in use again (and its run asks nothing).
    char passedDrive = 0;
    std::string passedDisk;
    const uint32_t drives = link.Drives->LogicalDrives();
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        if (!(drives & (1u << (letter - 'A'))) || !TestDrive(link, letter))
            continue;
        if (!WasCollected(state, letter, DiskBelow(link, letter))) {
            state.CurrentDrive = letter;
            break;
        }
        if (!passedDrive)
            passedDrive = letter;
        SetAside(link);
    }
    if (!state.CurrentDrive)
        ScanDiskInterfaces(link, &passedDisk);
    if (!state.CurrentDrive && passedDrive && TestDrive(link, passedDrive))
        state.CurrentDrive = passedDrive;
    if (!state.CurrentDrive && !passedDisk.empty())
        TakeDisk(link, passedDisk);

    if (!state.CurrentDrive) {
        SetDeviceLabel(GetMessageText(link.Language(), Msg::NoDevice));
        // Without this, a device the user may not open would simply never be found.
        const auto refused = link.Disks->Refused();
        if (!refused.empty()) {
            std::u16string node; // a device node's bytes, shown one to a character
            for (unsigned char c : refused.front())
                node.push_back(c);
            SetStatusLineWithNames(GetAddedText(link.Language(), AddedText::AccessRefused), node);
        }
        return;
    }
    if (link.StartCollection)
        link.StartCollection();
}
