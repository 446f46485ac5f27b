/*
 * Keeps the installed disk list; Current falls back to one whose Paths and Refused are both empty,
 * so callers need no null check.
 */
#include "platform/DiskInterfaces.h"

namespace
{

class NoDiskInterfaces : public DiskInterfaces
{
public:
    std::vector<std::string> Paths() override { return {}; }
};

NoDiskInterfaces noDisks;
DiskInterfaces *installedDisks = nullptr;

} // namespace

DiskInterfaces &DiskInterfaces::Current()
{
    return installedDisks ? *installedDisks : noDisks;
}

void DiskInterfaces::Install(DiskInterfaces *disks)
{
    installedDisks = disks;
}

DiskInterfaces *DiskInterfaces::Installed()
{
    return installedDisks;
}
