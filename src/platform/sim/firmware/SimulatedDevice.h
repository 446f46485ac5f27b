#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A vendor-command device of the simulator folder, as its devices/<name>.ini describes
// it. Its memory lies beside the file: <name>.pages (page n at byte n x 512) or
// <name>.records (consecutive 512-byte records); <name>.block keeps the last command
// block it received.
struct SimulatedDevice {
    std::string Name;
    char Drive = 0;                   // its volume is drives/<Drive>/; 0: no drive letter
    char Variant = 'A';               // 'E' transfers records, the others pages
    bool HoldsData = true;            // reported in the inquiry answer
    long long ClockOffsetSeconds = 0; // device clock minus PC clock
    std::string LastSet;              // "YYYY-MM-DD HH:MM:SS", empty: never set
    int FineTune = 0;                 // seconds per day now used by the device
};

// devices/<name>.ini below a simulator folder.
std::filesystem::path SimulatedDeviceFile(const std::filesystem::path &folder,
                                          const std::string &name);

// Reads a device file ("key=value" lines; unknown keys, blanks, comments and garbage
// are ignored, a missing or unreadable value keeps its default). The name is the
// file's stem. Empty when the file cannot be read.
std::optional<SimulatedDevice> ReadSimulatedDevice(const std::filesystem::path &iniFile);

// Writes the device file below the folder (devices/ and, for a drive letter,
// drives/<L>/ are created: the device is plugged in).
bool WriteSimulatedDevice(const std::filesystem::path &folder, const SimulatedDevice &device);

// Replaces a file of the simulator folder (written beside it, then renamed).
bool ReplaceSimulatorFile(const std::filesystem::path &path, std::string_view bytes);
