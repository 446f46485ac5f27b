/*
 * Sends the PC's local time to the current device, either as a command block through the transport
 * for a vendor-command device or by rewriting the clock file of a file device. Both senders first
 * fill in the fine-tune value and the time, then check CurrentDevicePresent. When the device is
 * gone, the result comes back with the outcome it was constructed with.
 */
#include "device/TimeSet.h"

#include "app/ProfileFile.h"
#include "device/ClockFile.h"
#include "device/CommandBlock.h"
#include "platform/Clock.h"
#include "platform/ScsiTransport.h"
#include "platform/Volumes.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"

#include <string>

namespace
{

bool DriveExists(DeviceLink &link, char letter)
{
    // Letters outside A..Z, such as 0 for no drive or '*' for a disk without a letter, have no bit
    // in the drive mask.
    if (letter < 'A' || letter > 'Z')
        return false;
    return (link.Drives->LogicalDrives() & (1u << (letter - 'A'))) != 0;
}

} // namespace

bool CurrentDevicePresent(DeviceLink &link)
{
    const DeviceState &state = *link.State;
    const char drive = state.CurrentDrive;
    // A vendor device needs an open handle. '*' marks a disk without a drive letter, which counts
    // as present while its handle is open.
    if (state.VendorDevice) {
        if (state.DeviceHandle == InvalidDeviceHandle)
            return false;
        return drive == '*' || DriveExists(link, drive);
    }
    if (!DriveExists(link, drive))
        return false;
    const std::string root{drive, ':', '\\'};
    // A file device must still be a removable drive with a root path.
    return link.Drives->DriveType(root) == DriveRemovable && !link.Drives->RootPath(drive).empty();
}

TimeSetResult SendTimeSetBlock(DeviceLink &link)
{
    const DeviceState &state = *link.State;
    const DeviceSettingsRecord &record = *link.Record;
    TimeSetResult result;
    const bool manual = state.ManualFineTune != 0;
    result.FineTune = FineTuneToSend(record, manual, CommandBlockForm::TimeSet);
    result.Time = Clock::Current().LocalNow();
    if (!CurrentDevicePresent(link))
        return result;
    const DeviceBlock block = BuildCommandBlock(record, state.VariantLetter, manual,
                                                CommandBlockForm::TimeSet, result.Time);
    const int code = link.Transport->WriteBlock(state.DeviceHandle, block);
    result.Outcome = code == 0 ? TimeSetOutcome::Sent : TimeSetOutcome::WriteFailed;
    return result;
}

TimeSetResult SendTimeSetClockFile(DeviceLink &link, int fineTune)
{
    TimeSetResult result;
    result.FineTune = fineTune;
    result.Time = Clock::Current().LocalNow();
    if (!CurrentDevicePresent(link))
        return result;
    // Without a settings file, RewriteClockFile gets a profile with an empty path.
    ProfileFile unnamed{std::filesystem::path()};
    ProfileFile &settings = link.SettingsFile ? *link.SettingsFile : unnamed;
    const bool written = RewriteClockFile(link.Drives->RootPath(link.State->CurrentDrive), fineTune,
                                          link.Record->HMod, result.Time, settings);
    result.Outcome = written ? TimeSetOutcome::Sent : TimeSetOutcome::WriteFailed;
    return result;
}
