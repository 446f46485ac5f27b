#include "device/ScanForDevice.h"

#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ShellHooks.h"
#include "device/TestDrive.h"
#include "platform/DiskInterfaces.h"
#include "platform/Volumes.h"
#include "state/DeviceState.h"

bool ScanDiskInterfaces(DeviceLink &link)
{
    for (const std::string &path : link.Disks->Paths()) {
        if (TestDiskInterface(link, path)) {
            link.State->CurrentDrive = '*';
            return true;
        }
    }
    return false;
}

std::u16string AccessRefusedText(const std::string &node)
{
    std::u16string text = u" Access to the Q7 at ";
    for (unsigned char c : node)
        text.push_back(c);
    text += u" was refused: install resources/70-stridon2-q7.rules (scripts/run does it), "
            u"then plug the Q7 in again";
    return text;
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

    const uint32_t drives = link.Drives->LogicalDrives();
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        if ((drives & (1u << (letter - 'A'))) && TestDrive(link, letter)) {
            state.CurrentDrive = letter;
            break;
        }
    }
    if (!state.CurrentDrive)
        ScanDiskInterfaces(link);

    if (!state.CurrentDrive) {
        SetDeviceLabel(GetMessageText(link.Language(), Msg::NoDevice));
        // Without this, a device the user may not open would simply never be found.
        const auto refused = link.Disks->Refused();
        if (!refused.empty())
            SetStatusLine(AccessRefusedText(refused.front()));
        return;
    }
    if (link.StartCollection)
        link.StartCollection();
}
