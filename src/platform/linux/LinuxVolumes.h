#pragma once

#include "platform/MountInfo.h"
#include "platform/Volumes.h"
#include "platform/linux/SysfsDisks.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

// Where the Linux layer reads the system's state; tests point these at captured samples.
struct LinuxSources {
    std::filesystem::path MountInfo = "/proc/self/mountinfo";
    std::filesystem::path SysRoot = "/sys";
    std::filesystem::path DevRoot = "/dev";
};

// Drive letters on Linux: C is the root file system; each mounted volume of a removable
// disk (or of a disk on a USB bus) gets the lowest free letter from D in the order the
// mount table lists it, keeps it while it stays mounted and frees it when it goes.
class LinuxVolumes : public Volumes
{
public:
    explicit LinuxVolumes(LinuxSources sources = {});

    uint32_t LogicalDrives() override; // re-reads the mount table first
    int DriveType(std::string_view root) override;
    std::filesystem::path RootPath(char letter) override;
    std::string CommandPath(char letter) override;

    // Re-reads the mount table and sysfs and updates the letters.
    void Refresh();
    // Updates the letters from a mount table and the disks; Refresh feeds it.
    void Apply(const std::vector<MountEntry> &mounts, const std::vector<BlockDisk> &disks);
    uint32_t Mask() const;

private:
    struct Drive {
        bool Used = false;
        unsigned Major = 0;
        unsigned Minor = 0;
        std::filesystem::path MountPoint;
        std::string Node; // where commands for the disk below the volume go
    };
    const Drive *Find(char letter) const;

    LinuxSources m_sources;
    std::array<Drive, 26> m_drives;
};

// Reads a whole small file (the mount table); empty when it cannot be read.
std::string ReadSystemFile(const std::filesystem::path &path);
