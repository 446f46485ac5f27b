/*
 * Handles device-change notifications. OnDeviceChange runs the arrival/removal handler and then
 * the general one, and counts nesting in DeviceChangeDepth so that RunPendingDeviceWork runs only
 * at the outermost level. While a collection run is active, new arrivals wait in PendingArrivals
 * and are tested later in letter order. Each notification prunes the collected-device record to
 * what is still plugged in, so a device is asked about again only after being replugged.
 */
#include "device/DeviceChange.h"

#include "app/DialogService.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ShellHooks.h"
#include "device/CollectedDevices.h"
#include "device/ForgetDevice.h"
#include "device/RunCollection.h"
#include "device/ScanForDevice.h"
#include "device/TestDrive.h"
#include "platform/DiskInterfaces.h"
#include "platform/ScsiTransport.h"
#include "platform/Volumes.h"
#include "state/DeviceState.h"

#include <algorithm>

namespace
{

// Every disk still plugged in: the bare ones and those below a drive letter.
std::vector<std::string> DisksPluggedIn(const DeviceLink &link)
{
    // The list starts from the bare disks and then adds the disk below each letter present in
    // LogicalDrives, where bit n stands for 'A' + n.
    std::vector<std::string> disks = link.Disks->Paths();
    const uint32_t drives = link.Drives->LogicalDrives();
    for (int n = 0; n < 26; ++n) {
        if (drives & (1u << n)) {
            if (std::string disk = DiskBelow(link, static_cast<char>('A' + n)); !disk.empty())
                disks.push_back(std::move(disk));
        }
    }
    return disks;
}

} // namespace

bool DiskPluggedIn(const DeviceLink &link, const std::string &diskPath)
{
    const std::vector<std::string> disks = DisksPluggedIn(link);
    return std::find(disks.begin(), disks.end(), diskPath) != disks.end();
}

bool CollectingDevicePresent(const DeviceLink &link)
{
    const DeviceState &state = *link.State;
    if (!state.CollectionActive)
        return false;
    // A dropped file device's letter may soon name another disk: the run's drive is
    // cleared when it is dropped.
    if (!state.CollectingVendor)
        return state.CollectingDrive != 0;
    // A vendor run with no recorded disk counts as present; otherwise its disk must still appear,
    // bare or under any letter.
    return state.CollectingDisk.empty() || DiskPluggedIn(link, state.CollectingDisk);
}

void HandleDeviceArrivalRemoval(DeviceLink &link, const HotplugEvent &change)
{
    const uint32_t unitMask = change.UnitMask;
    DeviceState &state = *link.State;
    if (state.FactoryModeActive)
        return;
    // A drive that went, or came anew, is asked about again when it is found.
    if (change.Event == HotplugEvent::RemoveComplete || change.Event == HotplugEvent::Arrival)
        ForgetCollectedDrives(state, unitMask);
    if (change.Event == HotplugEvent::RemoveComplete) {
        // Only a removed letter equal to CurrentDrive drops the device; other removed letters only
        // lose their collected mark.
        for (int n = 0; n <= 25; ++n) {
            const char letter = static_cast<char>('A' + n);
            if (!(unitMask & (1u << n)) || letter != state.CurrentDrive)
                continue;
            SetStatusLine(WithDriveLetter(u" Remove Disk-%c:", letter));
            // PumpMessages lets the status line be handled before and after the device is
            // forgotten.
            PumpMessages();
            ForgetDevice(link);
            SetDeviceLabel(GetMessageText(link.Language(), Msg::NoDevice));
            SetStatusLine(WithDriveLetter(u" Remove Disk-%c: done", letter));
            PumpMessages();
        }
        NotifyDataChanged();
    } else if (change.Event == HotplugEvent::Arrival) {
        // Arrivals start at n = 3 ('D'), so A..C are never tested.
        for (int n = 3; n <= 25; ++n) {
            if (!(unitMask & (1u << n)))
                continue;
            const char letter = static_cast<char>('A' + n);
            SetStatusLine(WithDriveLetter(u" New coming Disk-%c:", letter));
            PumpMessages();
            // A run in progress keeps its device; the new one is looked at afterwards.
            if (state.CollectionActive) {
                // Queued letters are tested later by RunPendingDeviceWork.
                state.PendingArrivals |= 1u << n;
                continue;
            }
            // A letter accepted by TestDrive becomes CurrentDrive; when StartCollection is empty,
            // the drive is only selected.
            if (TestDrive(link, letter)) {
                state.CurrentDrive = letter;
                if (link.StartCollection)
                    link.StartCollection();
            }
        }
        NotifyDataChanged();
    }
}

void HandleDeviceChange(DeviceLink &link)
{
    DeviceState &state = *link.State;
    if (state.FactoryModeActive)
        return;
    // Pruning comes first, so a device unplugged since it was collected is asked about again on
    // its return.
    KeepCollectedPresent(state, link.Drives->LogicalDrives(), DisksPluggedIn(link));
    // A bare-disk device '*' has no letter whose absence could be checked, so it is released on
    // every notification and searched for again.
    if (state.CurrentDrive == '*') {
        ReleaseDeviceHandle(link, false);
        state.CurrentDrive = 0;
        state.VendorDevice = false;
        state.VariantLetter = 0;
        state.DeviceSeen = true;
        NotifyDataChanged();
    } else if (state.CurrentDrive >= 'A' && state.CurrentDrive <= 'Z' &&
               !(link.Drives->LogicalDrives() & (1u << (state.CurrentDrive - 'A')))) {
        state.CurrentDrive = 0;
        state.VendorDevice = false;
        state.VariantLetter = 0;
        state.DeviceSeen = true;
        state.ManualFineTune = 1; // memory only
        ReleaseDeviceHandle(link, false);
        NotifyDataChanged();
    }
    ScanForDevice(link);
    if (state.CurrentDrive)
        NotifySettingsChanged();
}

void RunPendingDeviceWork(DeviceLink &link)
{
    DeviceState &state = *link.State;
    // Each pass clears PendingArrivals before testing, so letters queued during a test are taken
    // by the next pass. The loop stops as soon as a run becomes active.
    while (!state.CollectionActive && (state.PendingArrivals || state.RescanPending)) {
        const uint32_t arrivals = state.PendingArrivals;
        state.PendingArrivals = 0;
        for (int n = 3; n <= 25 && !state.CollectionActive; ++n) {
            if (!(arrivals & (1u << n)))
                continue;
            const char letter = static_cast<char>('A' + n);
            if (TestDrive(link, letter)) {
                state.CurrentDrive = letter;
                if (link.StartCollection)
                    link.StartCollection();
            }
        }
        if (state.RescanPending && !state.CollectionActive)
            ScanForDevice(link); // clears the flag
    }
}

void OnDeviceChange(DeviceLink &link, const HotplugEvent &change)
{
    DeviceState &state = *link.State;
    // A notification that comes in while another is being handled skips the pending work, which
    // the outermost call then runs.
    ++state.DeviceChangeDepth;
    HandleDeviceArrivalRemoval(link, change);
    HandleDeviceChange(link);
    --state.DeviceChangeDepth;
    // The question about a device that went closes by itself, as a no.
    if (state.CollectionActive && !CollectingDevicePresent(link))
        DialogService::Withdraw(CollectQuestionTopic);
    if (state.DeviceChangeDepth == 0)
        RunPendingDeviceWork(link);
}
