#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One device-change notification: what happened and to which drive letters
// (bit n for the letter 'A' + n).
struct HotplugEvent {
    enum Kind { Arrival, RemoveComplete, Other };
    Kind Event = Other;
    uint32_t UnitMask = 0;
};

// Watches for devices coming and going and delivers the changes on the thread that
// called Start (the GUI thread).
class Hotplug
{
public:
    using Handler = std::function<void(const HotplugEvent &)>;
    virtual ~Hotplug() = default;

    // Begins watching; every change afterwards reaches handler.
    virtual void Start(Handler handler) = 0;
    // Looks for changes at once instead of waiting for the next notification.
    virtual void CheckNow() = 0;

protected:
    // The drives and letter-less disks present when watching begins are the starting
    // point, not a change.
    void BeginWatching(Handler handler, uint32_t driveMask, std::vector<std::string> diskPaths);
    // Compares with the last state seen and delivers what changed. nodesChanged: the
    // system said a device node changed, which is worth a look even when the drives and
    // disks are the same (access to a disk may have been granted since).
    void ReportChanges(uint32_t driveMask, std::vector<std::string> diskPaths,
                       bool nodesChanged = false);

private:
    Handler m_handler;
    uint32_t m_mask = 0;
    std::vector<std::string> m_paths;
};

// The notifications that turn the drive set oldMask into newMask: removals first, then
// arrivals; when the drives did not change but something else did, one Other event.
std::vector<HotplugEvent> DriveChangeEvents(uint32_t oldMask, uint32_t newMask, bool otherChange);
