/*
 * Writes the factory set-up onto a found device. For '*' the factory command block goes through
 * the transport. For a drive letter, the factory CLOCK.TXT is written to the drive's root and the
 * pre-copy tree is then copied there. Each failure returns false, and the block and pre-copy
 * failures are reported to CoreLog.
 */
#include "device/FactorySetUp.h"

#include "device/ClockFile.h"
#include "device/CommandBlock.h"
#include "device/CopyFolderTree.h"
#include "platform/Clock.h"
#include "platform/CoreLog.h"
#include "platform/ScsiTransport.h"
#include "platform/Volumes.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"

#include <algorithm>
#include <string>

namespace fs = std::filesystem;

FileResult RunPreCopy(const PreCopyOptions &preCopy, const fs::path &driveRoot)
{
    if (!preCopy.Enable || preCopy.Source.empty())
        return FileResult::Done();
    const std::string &source = preCopy.Source.native();
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes but one
    // character, so the limit applies to characters.
    const auto characters = std::count_if(source.begin(), source.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    });
    if (static_cast<std::size_t>(characters) > PreCopySourceLimit)
        return FileResult::Failed("copy from", source,
                                  std::make_error_code(std::errc::filename_too_long));
    return CopyFolderTree(preCopy.Source, driveRoot);
}

bool FactorySetUp(DeviceLink &link, char drive, const PreCopyOptions &preCopy)
{
    // A link with its own Time fixes the clock; the one time value serves the block and the clock
    // file alike.
    const Clock &clock = link.Time ? *link.Time : Clock::Current();
    const std::tm now = clock.LocalNow();
    const DeviceState &state = *link.State;
    if (drive == '*') {
        // Without an open handle there is nothing to write the block to.
        if (state.DeviceHandle == InvalidDeviceHandle)
            return false;
        const DeviceBlock block =
            BuildCommandBlock(*link.Record, state.VariantLetter, state.ManualFineTune != 0,
                              CommandBlockForm::Factory, now);
        // A block the device did not take is no set-up; the next notification retries.
        if (const int code = link.Transport->WriteBlock(state.DeviceHandle, block); code != 0) {
            CoreLog::Report(LogArea::Device, "factory block not taken by the device (transport " +
                                                 std::to_string(code) + ")");
            return false;
        }
        return true;
    }
    const fs::path root = link.Drives->RootPath(drive);
    // An empty root means the letter has no volume path.
    if (root.empty())
        return false;
    // Without its CLOCK.TXT the device is not set up, whatever the pre-copy does.
    if (!WriteFactoryClockFile(root, drive, *link.Record, now))
        return false;
    // The clock file is written before the pre-copy, so a failed copy leaves the clock file in
    // place and still returns false.
    if (const FileResult copied = RunPreCopy(preCopy, root); !copied) {
        CoreLog::Report(LogArea::Device, "pre-copy stopped: " + copied.What);
        return false;
    }
    return true;
}
