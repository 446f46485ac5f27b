#include "platform/Hotplug.h"

std::vector<HotplugEvent> DriveChangeEvents(uint32_t oldMask, uint32_t newMask, bool otherChange)
{
    std::vector<HotplugEvent> events;
    if (uint32_t gone = oldMask & ~newMask)
        events.push_back({HotplugEvent::RemoveComplete, gone});
    if (uint32_t come = newMask & ~oldMask)
        events.push_back({HotplugEvent::Arrival, come});
    if (events.empty() && otherChange)
        events.push_back({HotplugEvent::Other, 0});
    return events;
}
