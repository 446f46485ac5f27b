/*
 * Builds either the simulator or the Linux set of volumes, disks, hotplug watcher and device
 * transport, then installs them with a Linux desktop as the program-wide services; the destructor
 * uninstalls only those still installed.
 */
#include "platform/PlatformLayer.h"

#include "platform/linux/LinuxDesktop.h"
#include "platform/linux/LinuxHotplug.h"
#include "platform/linux/LinuxScsiTransport.h"
#include "platform/sim/SimHotplug.h"
#include "platform/sim/firmware/DeviceSimulator.h"

#include <cstdlib>

std::unique_ptr<PlatformLayer> PlatformLayer::FromEnvironment()
{
    const char *folder = std::getenv("STRIDON_SIMULATOR");
    // An empty value picks Linux, the same as an unset one.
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
    // Failures to create these folders are not reported; the error codes are dropped.
    std::filesystem::create_directories(folder / "drives", ec);
    std::filesystem::create_directories(folder / "devices", ec);
    auto volumes = std::make_unique<SimVolumes>(folder);
    auto disks = std::make_unique<SimDiskInterfaces>(folder);
    // The watcher holds references to the volumes and disks; moving the unique_ptrs into the layer
    // afterwards leaves those objects in place, so the references stay good.
    layer->m_hotplug = std::make_unique<SimHotplug>(folder, *volumes, *disks);
    layer->m_volumes = std::move(volumes);
    layer->m_disks = std::move(disks);
    layer->m_transport = std::make_unique<DeviceSimulator>(folder);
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
    layer->m_transport = std::make_unique<LinuxScsiTransport>();
    layer->Install();
    return layer;
}

void PlatformLayer::Install()
{
    m_desktop = std::make_unique<LinuxDesktop>();
    Volumes::Install(m_volumes.get());
    DiskInterfaces::Install(m_disks.get());
    ScsiTransport::Install(m_transport.get());
    Desktop::Install(m_desktop.get());
}

PlatformLayer::~PlatformLayer()
{
    // Each service is cleared only while it is still this layer's, so one installed later by
    // someone else is left in place.
    if (Volumes::Installed() == m_volumes.get())
        Volumes::Install(nullptr);
    if (DiskInterfaces::Installed() == m_disks.get())
        DiskInterfaces::Install(nullptr);
    if (ScsiTransport::Installed() == m_transport.get())
        ScsiTransport::Install(nullptr);
    if (Desktop::Installed() == m_desktop.get())
        Desktop::Install(nullptr);
    // Resetting here ends the watcher before any member destructor runs, so it goes before the
    // transport and desktop too.
    m_hotplug.reset(); // it watches the drives; goes first
}
