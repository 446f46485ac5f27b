/*
 * Detects drives and devices being plugged or unplugged in the simulator folder. A
 * QFileSystemWatcher on the folder, drives and devices directories restarts a short single-shot
 * timer on every change. When that timer fires, CheckNow hands the current drive mask and device
 * paths to the Hotplug base for comparison. A two-second poll also calls CheckNow as a fallback.
 * Start must be called once to set the baseline and begin polling.
 */
#include "platform/sim/SimHotplug.h"

namespace
{
// Each notification restarts the timer, so a burst of changes produces one check 150 ms after the
// last one.
constexpr int SettleMs = 150; // well below the half second a user would notice
constexpr int PollMs = 2000;  // in case a notification is lost (e.g. folders recreated)
} // namespace

SimHotplug::SimHotplug(std::filesystem::path folder, SimVolumes &volumes, SimDiskInterfaces &disks)
    : m_folder(std::move(folder)), m_volumes(volumes), m_disks(disks)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] { CheckNow(); });
    // The changed path is ignored: every check rescans the whole folder.
    auto changed = [this](const QString &) { m_settle.start(); };
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
}

void SimHotplug::Watch()
{
    std::error_code ec;
    // Recreates the folders in case they were deleted; a watcher cannot watch a path that does not
    // exist.
    std::filesystem::create_directories(m_folder / "drives", ec);
    std::filesystem::create_directories(m_folder / "devices", ec);
    for (const auto &folder : {m_folder, m_folder / "drives", m_folder / "devices"}) {
        const QString path = QString::fromStdString(folder.string());
        // Re-adds paths the watcher dropped (for example a removed and recreated folder), without
        // adding the same path twice.
        if (!m_watcher.directories().contains(path))
            m_watcher.addPath(path);
    }
}

void SimHotplug::Start(Handler handler)
{
    Watch();
    // The state at start becomes the baseline, so drives and devices already present are not
    // reported as newly plugged.
    BeginWatching(std::move(handler), m_volumes.LogicalDrives(), m_disks.Paths());
    // The timer is parented to this object, so it is deleted together with it.
    auto *poll = new QTimer(this);
    poll->setInterval(PollMs);
    connect(poll, &QTimer::timeout, this, [this] { CheckNow(); });
    poll->start();
}

void SimHotplug::CheckNow()
{
    // Watch runs again before every check so that recreated folders go back under watch.
    Watch();
    ReportChanges(m_volumes.LogicalDrives(), m_disks.Paths());
}
