#pragma once

#include "state/DeviceSettingsRecord.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

class ProfileFile;

// CLOCK.TXT in the root of a file device: the device takes its clock and display settings
// from it when it is unplugged. Lines are "key=value", 8-bit, CR LF on disk.
inline constexpr char ClockFileName[] = "CLOCK.TXT";

// Loads the record from the file's text as the device's reader does it (after the reset,
// which the caller does): keys found anywhere in a line, in the order Demo, UStr, UPic,
// Disp, TAdj, Sped, HMod; lines of at most 127 characters (longer ones in pieces); then
// Disp, TAdj and Sped clamped.
void LoadClockText(std::string_view text, DeviceSettingsRecord &record);

// Resets the record (the reset before reading CLOCK.TXT) and loads it from the drive's
// file. An empty root, or a drive letter of 0, gives only the reset. False when there is
// no readable file (the record then holds the defaults).
bool ReadClockFile(const std::filesystem::path &driveRoot, DeviceSettingsRecord &record);
bool ReadClockFile(char driveLetter, DeviceSettingsRecord &record);

// The text the time set writes: Date, Time, TAdj and HMod lines first, then the lines of
// the old file that are not clock lines or comments, in their order, cut at their first
// control or non-ASCII character (at most 2048 characters of them). Line ends "\n".
std::string ClockFileTimeSetText(std::string_view oldText, int fineTune, int hourMode,
                                 const std::tm &localTime);

// The time set of a file device: rewrites the drive's CLOCK.TXT as above (replaced
// whole, never torn; a file that is there but cannot be read is left alone) and stores
// [LastChange] Date, FineTune and HourMode in the settings file whether or not the file
// could be written. True when the file was written.
bool RewriteClockFile(const std::filesystem::path &driveRoot, int fineTune, int hourMode,
                      const std::tm &localTime, ProfileFile &settings);
bool RewriteClockFile(char driveLetter, int fineTune, int hourMode, ProfileFile &settings);

// The text the factory set-up writes from the record: UStr (only characters 0x20 to
// 0x7F, which also become the record's message), UPic up to its first 0xFF, Disp as
// letters, Sped, TAdj (held to -99..99), Date, Time, HMod. Line ends "\n".
std::string ClockFileFactoryText(DeviceSettingsRecord &record, const std::tm &localTime);

// The factory set-up of a file device: writes CLOCK.TXT whole, then the empty hidden
// marker file. False (and no marker) when the file cannot be written.
bool WriteFactoryClockFile(const std::filesystem::path &driveRoot, char driveLetter,
                           DeviceSettingsRecord &record, const std::tm &localTime);
bool WriteFactoryClockFile(char driveLetter, DeviceSettingsRecord &record);
