/*
 * Sends core error lines to an installed sink, or to standard error prefixed with the area's
 * category name; one mutex guards the sink.
 */
#include "platform/CoreLog.h"

#include <cstdio>
#include <mutex>

namespace
{

std::mutex lock;
CoreLog::Sink installed;

} // namespace

const char *LogCategoryName(LogArea area)
{
    switch (area) {
    case LogArea::Settings:
        return "stridon.settings";
    case LogArea::Archive:
        return "stridon.archive";
    case LogArea::Device:
        return "stridon.device";
    case LogArea::Update:
        return "stridon.update";
    case LogArea::Dialogs:
        return "stridon.dialogs";
    }
    return "stridon";
}

void CoreLog::Report(LogArea area, const std::string &line)
{
    // Copying the sink under the lock and calling it outside keeps a sink that reports or
    // reinstalls from deadlocking, and keeps a concurrent Install from destroying it mid-call.
    Sink sink;
    {
        std::lock_guard guard(lock);
        sink = installed;
    }
    if (sink)
        sink(area, line);
    else
        std::fprintf(stderr, "%s: %s\n", LogCategoryName(area), line.c_str());
}

void CoreLog::Install(Sink sink)
{
    std::lock_guard guard(lock);
    installed = std::move(sink);
}

CoreLog::Sink CoreLog::Installed()
{
    std::lock_guard guard(lock);
    return installed;
}
