#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DeviceState;

// The devices collected since they were plugged in. Discovery searches again on every
// device-change notification and finds them again; they are not asked about (nor is
// their clock shown) a second time until they have been unplugged. A device is known by
// its drive letter, or, without one, by its disk path.

// True when the device at this drive letter (for '*': the disk at DiskPath) was
// collected since it was plugged in.
bool WasCollected(const DeviceState &state, char drive);
bool WasCollectedDisk(const DeviceState &state, const std::string &path);
// Marks the device of a collection run that has ended.
void MarkCollected(DeviceState &state, char drive, const std::string &diskPath);
// Forgets the drive letters of the mask (bit n for 'A' + n): plugged in anew, or gone.
void ForgetCollectedDrives(DeviceState &state, uint32_t letters);
// Forgets every device collected: the next search reads them all again.
void ForgetEveryCollected(DeviceState &state);
// Forgets the drives and disks that are no longer there.
void KeepCollectedPresent(DeviceState &state, uint32_t presentDrives,
                          const std::vector<std::string> &presentDisks);
