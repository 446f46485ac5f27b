/*
 * Finds the maker's unmounted SCSI disks as command paths and reads the mount table and sysfs
 * afresh on each Paths call. Before handing the selection to Select, Paths records for Refused
 * every maker disk whose node this user may not open read-write, mounted or not.
 */
#include "platform/linux/LinuxDiskInterfaces.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

LinuxDiskInterfaces::LinuxDiskInterfaces(LinuxSources sources) : m_sources(std::move(sources)) {}

std::vector<std::string> LinuxDiskInterfaces::Select(const std::vector<MountEntry> &mounts,
                                                     const std::vector<BlockDisk> &disks,
                                                     const std::filesystem::path &devRoot)
{
    std::vector<std::string> paths;
    for (const auto &disk : disks) {
        // The vendor is matched as a substring, so a longer or padded vendor text still matches.
        if (!disk.Scsi || disk.Vendor.find(DeviceVendorText) == std::string::npos)
            continue;
        bool mounted = false;
        for (const auto &mount : mounts)
            mounted = mounted || disk.Holds(mount.Major, mount.Minor);
        if (!mounted)
            paths.push_back((devRoot / disk.CommandNode()).string());
    }
    return paths;
}

std::vector<std::string> LinuxDiskInterfaces::Paths()
{
    const auto mounts = ParseMountInfo(ReadSystemFile(m_sources.MountInfo));
    const auto disks = ReadBlockDisks(m_sources.SysRoot);
    // Every disk of the maker, mounted or not, whose command node this user may not
    // open for reading and writing, as its commands need.
    m_refused.clear();
    for (const auto &disk : disks) {
        if (!disk.Scsi || disk.Vendor.find(DeviceVendorText) == std::string::npos)
            continue;
        const std::string node = (m_sources.DevRoot / disk.CommandNode()).string();
        // O_NONBLOCK keeps a drive without a medium from holding the open. Only EACCES or EPERM
        // mark a node as refused; other errors do not.
        const int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        else if (errno == EACCES || errno == EPERM)
            m_refused.push_back(node);
    }
    return Select(mounts, disks, m_sources.DevRoot);
}
