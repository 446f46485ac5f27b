/*
 * Turns two snapshots of drive letters and disk paths into notifications, keeping the last
 * snapshot so each report is measured against the one before.
 */
#include "platform/Hotplug.h"

std::vector<HotplugEvent> DriveChangeEvents(uint32_t oldMask, uint32_t newMask, bool otherChange)
{
    std::vector<HotplugEvent> events;
    // Example: old 0b0110, new 0b0011 give gone 0b0100 and come 0b0001, so one removal, then one
    // arrival.
    if (uint32_t gone = oldMask & ~newMask)
        events.push_back({HotplugEvent::RemoveComplete, gone});
    if (uint32_t come = newMask & ~oldMask)
        events.push_back({HotplugEvent::Arrival, come});
    if (events.empty() && otherChange)
        events.push_back({HotplugEvent::Other, 0});
    return events;
}

void Hotplug::BeginWatching(Handler handler, uint32_t driveMask, std::vector<std::string> diskPaths)
{
    m_handler = std::move(handler);
    m_mask = driveMask;
    m_paths = std::move(diskPaths);
}

void Hotplug::ReportChanges(uint32_t driveMask, std::vector<std::string> diskPaths,
                            bool nodesChanged)
{
    const bool otherChange = nodesChanged || diskPaths != m_paths;
    const uint32_t old = m_mask;
    m_mask = driveMask;
    // With no handler the state still moves on, so those changes are never delivered later.
    m_paths = std::move(diskPaths);
    if (!m_handler)
        return;
    for (const auto &event : DriveChangeEvents(old, driveMask, otherChange))
        m_handler(event);
}
