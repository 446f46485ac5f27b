#pragma once

#include "platform/Desktop.h"
#include "platform/DiskInterfaces.h"
#include "platform/Hotplug.h"
#include "platform/ScsiTransport.h"
#include "platform/Volumes.h"

#include <filesystem>
#include <memory>

// The operating-system services the program runs on: the real Linux ones, or the
// device simulator when STRIDON_SIMULATOR names a folder. While it lives, its drives,
// disks, device commands and desktop are the program-wide ones. The desktop (programs,
// addresses, the system language) is the real one in both.
class PlatformLayer
{
public:
    ~PlatformLayer();
    PlatformLayer(const PlatformLayer &) = delete;
    PlatformLayer &operator=(const PlatformLayer &) = delete;

    // Picks the layer from the environment and installs it.
    static std::unique_ptr<PlatformLayer> FromEnvironment();
    // The simulator on a folder (created when missing), installed.
    static std::unique_ptr<PlatformLayer> Simulator(const std::filesystem::path &folder);
    // The real Linux layer, installed.
    static std::unique_ptr<PlatformLayer> Linux();

    bool Simulated() const { return m_simulated; }
    const std::filesystem::path &SimulatorFolder() const { return m_folder; }
    Volumes &Drives() { return *m_volumes; }
    DiskInterfaces &Disks() { return *m_disks; }
    Hotplug &Changes() { return *m_hotplug; }
    ScsiTransport &Commands() { return *m_transport; }
    Desktop &Session() { return *m_desktop; }

private:
    PlatformLayer() = default;
    void Install();

    bool m_simulated = false;
    std::filesystem::path m_folder;
    std::unique_ptr<Volumes> m_volumes;
    std::unique_ptr<DiskInterfaces> m_disks;
    std::unique_ptr<Hotplug> m_hotplug;
    std::unique_ptr<ScsiTransport> m_transport;
    std::unique_ptr<Desktop> m_desktop;
};
