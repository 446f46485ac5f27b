/*
 * Keeps the record of collected devices in two parts of DeviceState: a letter mask (bit n for 'A'
 * + n) and a list of disk paths. A device counts as collected when either part matches it.
 * MarkCollected fills both parts, and the Forget functions and KeepCollectedPresent prune them as
 * devices come and go.
 */
#include "device/CollectedDevices.h"

#include "state/DeviceState.h"

#include <algorithm>

namespace
{

uint32_t DriveBit(char drive)
{
    // Letters outside 'A'..'Z', such as '*' or 0, give no bit, so only the disk path can match
    // them; 'C' gives 1u << 2 = 4.
    return drive >= 'A' && drive <= 'Z' ? 1u << (drive - 'A') : 0;
}

} // namespace

bool WasCollected(const DeviceState &state, char drive, const std::string &diskPath)
{
    return (state.CollectedDrives & DriveBit(drive)) != 0 || WasCollectedDisk(state, diskPath);
}

bool WasCollectedDisk(const DeviceState &state, const std::string &path)
{
    // An empty path never matches, so a device without a known disk is found by its letter alone.
    return !path.empty() && std::find(state.CollectedDisks.begin(), state.CollectedDisks.end(),
                                      path) != state.CollectedDisks.end();
}

void MarkCollected(DeviceState &state, char drive, const std::string &diskPath)
{
    state.CollectedDrives |= DriveBit(drive);
    // The check keeps each disk path in the list only once.
    if (!diskPath.empty() && !WasCollectedDisk(state, diskPath))
        state.CollectedDisks.push_back(diskPath);
}

void ForgetCollectedDrives(DeviceState &state, uint32_t letters)
{
    state.CollectedDrives &= ~letters;
}

void ForgetEveryCollected(DeviceState &state)
{
    state.CollectedDrives = 0;
    state.CollectedDisks.clear();
}

void KeepCollectedPresent(DeviceState &state, uint32_t presentDrives,
                          const std::vector<std::string> &presentDisks)
{
    state.CollectedDrives &= presentDrives;
    // A disk is kept only when presentDisks holds exactly the same string.
    std::erase_if(state.CollectedDisks, [&](const std::string &path) {
        return std::find(presentDisks.begin(), presentDisks.end(), path) == presentDisks.end();
    });
}
