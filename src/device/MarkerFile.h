#pragma once

#include <filesystem>

// VUDEVAZO.DAT in the root of a device disk: a removable drive that has it is taken for
// the device. Only its existence matters.
inline constexpr char MarkerFileName[] = "VUDEVAZO.DAT";

enum class MarkerForm {
    Collection,  // 80 bytes: "<L>://VUDEVAZO.DAT" and its zero, hidden
    FactoryScan, // 80 bytes: "<L>:\VUDEVAZO.DAT" and its zero, attributes unchanged
    Empty,       // 0 bytes, hidden
};

// Writes the marker in one of its forms. Where the file system has no hidden attribute
// the file is written under its own name without it. False when it cannot be written.
bool WriteMarkerFile(const std::filesystem::path &driveRoot, char driveLetter, MarkerForm form);

// The 80 bytes of the two non-empty forms.
std::string MarkerFileContent(char driveLetter, MarkerForm form);
