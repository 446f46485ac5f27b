#pragma once

#include "platform/DiskInterfaces.h"
#include "platform/linux/LinuxVolumes.h"

#include <string_view>

// The vendor text by which a disk is taken for a possible device. Only such disks are
// sent commands, so no other disk of the machine ever receives one.
inline constexpr std::string_view DeviceVendorText = "Vazav";

// Whole SCSI disks with none of their volumes mounted whose vendor text names the
// device maker, as the /dev paths their commands go to: the SCSI generic node (/dev/sg2)
// where sg is loaded, else the disk (/dev/sdc).
class LinuxDiskInterfaces : public DiskInterfaces
{
public:
    explicit LinuxDiskInterfaces(LinuxSources sources = {});

    std::vector<std::string> Paths() override;
    std::vector<std::string> Refused() override { return m_refused; }

    // The selection itself, on a given mount table and disk list.
    static std::vector<std::string> Select(const std::vector<MountEntry> &mounts,
                                           const std::vector<BlockDisk> &disks,
                                           const std::filesystem::path &devRoot);

private:
    LinuxSources m_sources;
    std::vector<std::string> m_refused;
};
