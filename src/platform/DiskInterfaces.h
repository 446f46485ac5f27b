#pragma once

#include <string>
#include <vector>

// Whole disks that have no mounted volume and so no drive letter, through which a
// device can still be reached with commands.
class DiskInterfaces
{
public:
    virtual ~DiskInterfaces() = default;

    // The paths of such disks, in a stable order.
    virtual std::vector<std::string> Paths() = 0;

    // Disks that looked like a device but that this user may not open; filled by the
    // last call of Paths(). Shown to the user, since nothing else would explain why the
    // device is not found.
    virtual std::vector<std::string> Refused() { return {}; }

    // The disk list in use program-wide; without an installed one it is empty.
    static DiskInterfaces &Current();
    // Replaces the disk list in use; nullptr restores the empty one.
    static void Install(DiskInterfaces *disks);
    // The installed disk list, or nullptr.
    static DiskInterfaces *Installed();
};
