#pragma once

#include "platform/DiskInterfaces.h"
#include "platform/Volumes.h"

#include <filesystem>
#include <string>
#include <vector>

// Drives of the simulator folder: <folder>/drives/<L>/ is the removable drive L (D..Z),
// its folder is the drive's root; C always exists and is the folder itself.
class SimVolumes : public Volumes
{
public:
    explicit SimVolumes(std::filesystem::path folder);

    uint32_t LogicalDrives() override;
    int DriveType(std::string_view root) override;
    std::filesystem::path RootPath(char letter) override;
    std::string CommandPath(char letter) override;

private:
    std::filesystem::path DriveFolder(char letter) const;
    std::filesystem::path m_folder;
};

// Devices of the simulator without a drive letter: <folder>/devices/<name>.ini files
// without a "drive" key. Their paths are the paths of those files.
class SimDiskInterfaces : public DiskInterfaces
{
public:
    explicit SimDiskInterfaces(std::filesystem::path folder);
    std::vector<std::string> Paths() override;

private:
    std::filesystem::path m_folder;
};

// The value of key in a simulator device file ("key=value" lines), empty when absent.
std::string SimDeviceKey(const std::filesystem::path &iniFile, std::string_view key);
