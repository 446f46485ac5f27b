#pragma once

#include "device/DeviceLink.h"

#include <filesystem>
#include <vector>

// The search of the factory set-up: every removable drive D..Z that has no marker file
// receives one (a fresh device is recognised only by it), then the first drive that
// passes the drive test is the result; else a vendor-command device without drive
// letter gives '*' (its handle in DeviceHandle); else 0. CurrentDrive is not changed.
// A drive that holds one of the folders kept clear (the working folder, the prepared tree
// copied onto each device) is never written to nor taken.
char FactoryScan(DeviceLink &link, const std::vector<std::filesystem::path> &keptClear);

// True when the folder is the drive's root or lies below it.
bool DriveHoldsFolder(const std::filesystem::path &driveRoot, const std::filesystem::path &folder);
