/*
 * Watches udev block and scsi_generic events and mount-table changes through Qt socket notifiers.
 * Each event restarts a 250 ms single-shot timer, so a burst leads to one ReportChanges. Start
 * gives BeginWatching the current drive mask and command paths as the baseline, then sets up each
 * event source only when its setup succeeds. A 5 s poll runs in every case. OnSettled passes along
 * whether a udev event arrived since the last settled look.
 */
#include "platform/linux/LinuxHotplug.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

namespace
{
constexpr int SettleMs = 250;
constexpr int PollMs = 5000;
} // namespace

LinuxHotplug::LinuxHotplug(LinuxVolumes &volumes, LinuxDiskInterfaces &disks, LinuxSources sources)
    : m_volumes(volumes), m_disks(disks), m_sources(std::move(sources))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] { OnSettled(); });
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] { CheckNow(); });
}

LinuxHotplug::~LinuxHotplug()
{
    // The notifiers are deleted before the monitor and descriptor they watch are released.
    delete m_udevNotifier;
    delete m_mountNotifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
    if (m_mountFd >= 0)
        ::close(m_mountFd);
}

void LinuxHotplug::Start(Handler handler)
{
    BeginWatching(std::move(handler), m_volumes.LogicalDrives(), m_disks.Paths());

    m_udev = udev_new();
    if (m_udev)
        m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    // The disks, and their SCSI generic nodes, through which commands reach a Q7.
    if (m_monitor &&
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "block", nullptr) >= 0 &&
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "scsi_generic", nullptr) >= 0 &&
        udev_monitor_enable_receiving(m_monitor) >= 0) {
        m_udevNotifier =
            new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
        connect(m_udevNotifier, &QSocketNotifier::activated, this, [this] { OnUdev(); });
    }
    // The kernel marks the mount table with an exceptional condition when it changes.
    m_mountFd = ::open(m_sources.MountInfo.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_mountFd >= 0) {
        m_mountNotifier = new QSocketNotifier(m_mountFd, QSocketNotifier::Exception, this);
        connect(m_mountNotifier, &QSocketNotifier::activated, this, [this] { OnMountTable(); });
    }
    m_poll.start();
}

void LinuxHotplug::OnUdev()
{
    // Take every queued event off the socket; only the state afterwards matters.
    while (udev_device *device = udev_monitor_receive_device(m_monitor))
        udev_device_unref(device);
    m_nodesChanged = true;
    // start on a running single-shot timer restarts it, so the look comes 250 ms after the last
    // event of a burst.
    m_settle.start();
}

void LinuxHotplug::OnMountTable()
{
    // Reading the table to its end re-arms the notification.
    char buffer[4096];
    ::lseek(m_mountFd, 0, SEEK_SET);
    // The file is drained to its end; its contents are not used.
    while (::read(m_mountFd, buffer, sizeof buffer) > 0) {
    }
    m_settle.start();
}

void LinuxHotplug::OnSettled()
{
    const bool nodesChanged = m_nodesChanged;
    m_nodesChanged = false;
    ReportChanges(m_volumes.LogicalDrives(), m_disks.Paths(), nodesChanged);
}

void LinuxHotplug::CheckNow()
{
    // m_nodesChanged is left alone here, so a pending udev flag still reaches the next settled
    // look.
    ReportChanges(m_volumes.LogicalDrives(), m_disks.Paths());
}
