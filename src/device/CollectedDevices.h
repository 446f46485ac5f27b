#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DeviceState;

// The devices collected since they were plugged in. Discovery searches again on every
// device-change notification and finds them again; they are not asked about (nor is
// their clock shown) a second time until they have been unplugged. A device is known by
// its drive letter and by the disk below it: a device found as a bare disk and mounted
// afterwards (or unmounted, and so a bare disk again) is the same device.

// True when the device at this drive letter (for '*': a bare disk), with diskPath the
// disk below it, was collected since it was plugged in.
bool WasCollected(const DeviceState &state, char drive, const std::string &diskPath);
bool WasCollectedDisk(const DeviceState &state, const std::string &path);
// Marks the device of a collection run: its letter, if any, and the disk below it.
void MarkCollected(DeviceState &state, char drive, const std::string &diskPath);
// Forgets the drive letters of the mask (bit n for 'A' + n): plugged in anew, or gone.
void ForgetCollectedDrives(DeviceState &state, uint32_t letters);
// Forgets every device collected: the next search reads them all again.
void ForgetEveryCollected(DeviceState &state);
// Forgets the drives and disks that are no longer there: presentDisks names every disk
// still plugged in, bare or below a letter.
void KeepCollectedPresent(DeviceState &state, uint32_t presentDrives,
                          const std::vector<std::string> &presentDisks);
