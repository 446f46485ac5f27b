/*
 * Maps the simulator folder onto drive letters and device paths. A directory named after a letter
 * under <folder>/drives is a removable drive D to Z, and C is the folder itself. Device ini files
 * under <folder>/devices are tied to a drive through their "drive" key; those without one are
 * listed as driveless disk interfaces. SimDeviceKey is the shared reader for these key=value files
 * and is used for every lookup.
 */
#include "platform/sim/SimVolumes.h"

#include "platform/FolderListing.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace
{

char Upper(char c)
{
    // ASCII only; other bytes pass through unchanged.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Trim(std::string text)
{
    // Strips spaces, tabs and the carriage return of CRLF files from both ends; a line of only
    // blanks becomes empty.
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

} // namespace

std::string SimDeviceKey(const fs::path &iniFile, std::string_view key)
{
    std::ifstream in(iniFile);
    std::string line;
    // A missing or unreadable file reads no lines and gives an empty value.
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string name = Trim(line.substr(0, equals));
        // Keys compare case-insensitively after trimming, so " Drive = e " matches "drive" and
        // yields "e". The first matching line wins.
        if (name.size() != key.size() ||
            !std::equal(name.begin(), name.end(), key.begin(),
                        [](char a, char b) { return Upper(a) == Upper(b); }))
            continue;
        return Trim(line.substr(equals + 1));
    }
    return {};
}

SimVolumes::SimVolumes(fs::path folder) : m_folder(std::move(folder)) {}

fs::path SimVolumes::DriveFolder(char letter) const
{
    letter = Upper(letter);
    // Only D to Z can be removable drives; C and anything else give an empty path.
    if (letter < 'D' || letter > 'Z')
        return {};
    std::error_code ec;
    // The upper-case folder is tried first, so if both "E" and "e" exist, "E" is used.
    for (const char name : {letter, static_cast<char>(letter - 'A' + 'a')}) {
        fs::path folder = m_folder / "drives" / std::string(1, name);
        if (fs::is_directory(folder, ec))
            return folder;
    }
    return {};
}

uint32_t SimVolumes::LogicalDrives()
{
    // Bit 0 is A. C is always present; a drives/E folder adds bit 4, giving the mask 0x14.
    uint32_t mask = 1u << ('C' - 'A');
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        if (!DriveFolder(letter).empty())
            mask |= 1u << (letter - 'A');
    }
    return mask;
}

int SimVolumes::DriveType(std::string_view root)
{
    const char letter = DriveLetterOfRoot(root);
    if (letter == 'C')
        return DriveFixed;
    // A letter of 0 means the root did not name a drive; that case and a drive without a folder
    // both report no root directory.
    if (letter && !DriveFolder(letter).empty())
        return DriveRemovable;
    return DriveNoRootDir;
}

fs::path SimVolumes::RootPath(char letter)
{
    if (Upper(letter) == 'C')
        return m_folder;
    return DriveFolder(letter);
}

std::string SimVolumes::CommandPath(char letter)
{
    letter = Upper(letter);
    if (DriveFolder(letter).empty())
        return {};
    std::vector<fs::directory_entry> entries;
    FolderListing::Read(m_folder / "devices", entries);
    std::vector<std::string> matches;
    for (const auto &entry : entries) {
        if (entry.path().extension() != ".ini")
            continue;
        const std::string drive = SimDeviceKey(entry.path(), "drive");
        // Only one-character drive values count, in either case, so "e" and "E" both claim drive
        // E.
        if (drive.size() == 1 && Upper(drive[0]) == letter)
            matches.push_back(entry.path().string());
    }
    // When several device files claim the same drive, the alphabetically first path is chosen,
    // which keeps the choice stable between calls.
    std::sort(matches.begin(), matches.end());
    return matches.empty() ? std::string() : matches.front();
}

SimDiskInterfaces::SimDiskInterfaces(fs::path folder) : m_folder(std::move(folder)) {}

std::vector<std::string> SimDiskInterfaces::Paths()
{
    std::vector<std::string> paths;
    std::vector<fs::directory_entry> entries;
    FolderListing::Read(m_folder / "devices", entries);
    for (const auto &entry : entries) {
        // A "drive" key with an empty value counts as absent, so that device is listed here.
        if (entry.path().extension() == ".ini" && SimDeviceKey(entry.path(), "drive").empty())
            paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}
