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

DiskInterfaces &CurrentDiskInterfaces()
{
    return installedDisks ? *installedDisks : noDisks;
}

void InstallDiskInterfaces(DiskInterfaces *disks)
{
    installedDisks = disks;
}
