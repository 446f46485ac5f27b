/*
 * Gives drive letters to Linux mounts. Refresh reads the mount table and sysfs, and Apply rebuilds
 * the 26-slot table: C for the root mount and D..Z for mounted volumes of removable disks. A
 * letter stays with its volume's major:minor numbers across refreshes. DriveType, RootPath and
 * CommandPath read the table as of the last refresh; only LogicalDrives refreshes first.
 */
#include "platform/linux/LinuxVolumes.h"

#include <fstream>
#include <iterator>

LinuxVolumes::LinuxVolumes(LinuxSources sources) : m_sources(std::move(sources)) {}

std::string ReadSystemFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void LinuxVolumes::Refresh()
{
    Apply(ParseMountInfo(ReadSystemFile(m_sources.MountInfo)), ReadBlockDisks(m_sources.SysRoot));
}

void LinuxVolumes::Apply(const std::vector<MountEntry> &mounts, const std::vector<BlockDisk> &disks)
{
    // Finds the disk holding a device number, as the whole disk or as one of its partitions; the
    // first match in the list wins.
    auto diskOf = [&](unsigned major, unsigned minor) -> const BlockDisk * {
        for (const auto &disk : disks) {
            if (disk.Holds(major, minor))
                return &disk;
        }
        return nullptr;
    };

    // The removable volumes now mounted, each once, in the order of the mount table.
    std::vector<Drive> present;
    Drive root;
    for (const auto &mount : mounts) {
        // Only the first "/" entry is the root; later ones fall through to the removable check.
        if (mount.MountPoint == "/" && !root.Used) {
            root.Used = true;
            root.Major = mount.Major;
            root.Minor = mount.Minor;
            root.MountPoint = "/";
            // When the root device is no listed disk, Node stays empty and CommandPath('C')
            // returns empty.
            if (const BlockDisk *disk = diskOf(mount.Major, mount.Minor))
                root.Node = disk->CommandNode();
            continue;
        }
        const BlockDisk *disk = diskOf(mount.Major, mount.Minor);
        if (!disk || !disk->Removable)
            continue;
        bool seen = false;
        for (const auto &drive : present)
            seen = seen || (drive.Major == mount.Major && drive.Minor == mount.Minor);
        // A volume mounted at several places keeps only its first mount point.
        if (seen)
            continue;
        Drive drive;
        drive.Used = true;
        drive.Major = mount.Major;
        drive.Minor = mount.Minor;
        drive.MountPoint = mount.MountPoint;
        drive.Node = disk->CommandNode();
        present.push_back(drive);
    }

    // C is rewritten on every call and never takes part in letter keeping.
    m_drives['C' - 'A'] = root;
    // Letters stay with the volumes still mounted; the others are freed.
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        Drive &slot = m_drives[letter - 'A'];
        if (!slot.Used)
            continue;
        bool kept = false;
        for (auto &drive : present) {
            if (drive.Used && drive.Major == slot.Major && drive.Minor == slot.Minor) {
                slot.MountPoint = drive.MountPoint;
                slot.Node = drive.Node; // sg may have come since
                drive.Used = false;     // placed already
                kept = true;
                break;
            }
        }
        // For example, D holds 8:17 and E holds 8:33; 8:17 is unmounted and 8:49 is mounted. D is
        // freed here, E stays, and the next loop gives 8:49 the letter D.
        if (!kept)
            slot = Drive();
    }
    // New volumes take the lowest free letters; beyond Z they get none.
    for (const auto &drive : present) {
        if (!drive.Used)
            continue;
        // When D..Z are all taken, the volume gets no letter and no error is raised.
        for (char letter = 'D'; letter <= 'Z'; ++letter) {
            if (!m_drives[letter - 'A'].Used) {
                m_drives[letter - 'A'] = drive;
                break;
            }
        }
    }
}

uint32_t LinuxVolumes::Mask() const
{
    uint32_t mask = 0;
    for (int n = 0; n < 26; ++n) {
        if (m_drives[n].Used)
            mask |= 1u << n;
    }
    return mask;
}

uint32_t LinuxVolumes::LogicalDrives()
{
    Refresh();
    return Mask();
}

const LinuxVolumes::Drive *LinuxVolumes::Find(char letter) const
{
    // Lower case is folded first, so 'e' and 'E' find the same slot.
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z' || !m_drives[letter - 'A'].Used)
        return nullptr;
    return &m_drives[letter - 'A'];
}

int LinuxVolumes::DriveType(std::string_view root)
{
    const char letter = DriveLetterOfRoot(root);
    if (!letter || !Find(letter))
        return DriveNoRootDir;
    // Only C is fixed; any other letter in use is removable.
    return letter == 'C' ? DriveFixed : DriveRemovable;
}

std::filesystem::path LinuxVolumes::RootPath(char letter)
{
    const Drive *drive = Find(letter);
    return drive ? drive->MountPoint : std::filesystem::path();
}

std::string LinuxVolumes::CommandPath(char letter)
{
    const Drive *drive = Find(letter);
    if (!drive || drive->Node.empty())
        return {};
    // Node is a name under DevRoot: sg2 gives /dev/sg2.
    return (m_sources.DevRoot / drive->Node).string();
}
