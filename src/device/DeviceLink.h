#pragma once

#include "state/SettingsValues.h"

#include <filesystem>
#include <functional>
#include <string>

class Clock;
class ProfileFile;
class StepArchive;
struct SummaryMissions;
class ScsiTransport;
class Volumes;
class DiskInterfaces;
struct DeviceState;
struct DeviceSettingsRecord;

// What device discovery and the collection run work on. The program's link refers to the
// program-wide instances (ProgramDeviceLink of the user interface); tests build their
// own.
struct DeviceLink {
    DeviceState *State = nullptr;
    DeviceSettingsRecord *Record = nullptr;
    ScsiTransport *Transport = nullptr;
    Volumes *Drives = nullptr;
    DiskInterfaces *Disks = nullptr;
    ProfileFile *SettingsFile = nullptr; // [Advance] DisplayMode is written here; may be null
    // Started when discovery has found the device (the collection run).
    std::function<void()> StartCollection;

    // What the collection run needs besides.
    SettingsValues *Settings = nullptr; // Language, AutoConfirm, FetchingLog, ExtraEXE ...
    SummaryMissions *Summary = nullptr; // the counters the import advances
    const StepArchive *Archive = nullptr;
    std::filesystem::path FetchLogPath;
    const Clock *Time = nullptr; // nullptr: the clock in use
    // Starts a program by its path, without a shell; true when it started.
    std::function<bool(const std::string &path)> StartProgram;

    // The language of the texts the device code shows (English without settings).
    int Language() const { return Settings ? Settings->Language : 0; }
};

// The disk below a drive: for '*' the bare disk in use (DiskPath), for a letter the disk
// its volume sits on; empty when unknown.
std::string DiskBelow(const DeviceLink &link, char drive);

// Formats a status text: every "%c" becomes the letter.
std::u16string WithDriveLetter(std::u16string_view text, char letter);
