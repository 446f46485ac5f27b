/*
 * Chooses and owns the platform backends: either simulator objects working on a folder or the
 * Linux ones. It installs them as the current volumes and disk interfaces. The hotplug watcher
 * keeps references to the volumes and disk objects, so all three are made together and kept for
 * the layer's lifetime. The destructor uninstalls the backends and releases the watcher before the
 * objects it refers to.
 */
#include "platform/sim/PlatformLayer.h"

#include "platform/linux/LinuxHotplug.h"
#include "platform/sim/SimHotplug.h"

#include <cstdlib>

std::unique_ptr<PlatformLayer> PlatformLayer::FromEnvironment()
{
    const char *folder = std::getenv("STRIDON_SIMULATOR");
    // A set but empty variable counts as unset. A relative folder is made absolute so it stays
    // valid if the working directory changes.
    if (folder && *folder)
        return Simulator(std::filesystem::absolute(folder));
    return Linux();
}

std::unique_ptr<PlatformLayer> PlatformLayer::Simulator(const std::filesystem::path &folder)
{
    std::unique_ptr<PlatformLayer> layer(new PlatformLayer);
    layer->m_simulated = true;
    layer->m_folder = folder;
    std::error_code ec;
    // Both folders are made up front. Creation errors are ignored here, and failures show up later
    // as missing drives or devices.
    std::filesystem::create_directories(folder / "drives", ec);
    std::filesystem::create_directories(folder / "devices", ec);
    auto volumes = std::make_unique<SimVolumes>(folder);
    auto disks = std::make_unique<SimDiskInterfaces>(folder);
    // The hotplug watcher is handed references before the unique_ptrs move into the layer. Moving
    // a unique_ptr keeps the pointee's address, so those references stay valid.
    layer->m_hotplug = std::make_unique<SimHotplug>(folder, *volumes, *disks);
    layer->m_volumes = std::move(volumes);
    layer->m_disks = std::move(disks);
    layer->Install();
    return layer;
}

std::unique_ptr<PlatformLayer> PlatformLayer::Linux()
{
    std::unique_ptr<PlatformLayer> layer(new PlatformLayer);
    auto volumes = std::make_unique<LinuxVolumes>();
    auto disks = std::make_unique<LinuxDiskInterfaces>();
    layer->m_hotplug = std::make_unique<LinuxHotplug>(*volumes, *disks);
    layer->m_volumes = std::move(volumes);
    layer->m_disks = std::move(disks);
    layer->Install();
    return layer;
}

void PlatformLayer::Install()
{
    InstallVolumes(m_volumes.get());
    InstallDiskInterfaces(m_disks.get());
}

PlatformLayer::~PlatformLayer()
{
    // Only the layer's own backends are uninstalled; if another layer was installed since, its
    // backends stay current.
    if (&CurrentVolumes() == m_volumes.get())
        InstallVolumes(nullptr);
    if (&CurrentDiskInterfaces() == m_disks.get())
        InstallDiskInterfaces(nullptr);
    // Released here rather than by member order, because it holds references into m_volumes and
    // m_disks and must not outlive them.
    m_hotplug.reset(); // it watches the drives; goes first
}
