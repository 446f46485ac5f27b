#pragma once

#include <functional>
#include <string>

// Where a report of the core comes from; the program shows each area under a logging
// category of its own (stridon.settings, stridon.archive, stridon.device, stridon.update,
// stridon.dialogs).
enum class LogArea { Settings, Archive, Device, Update, Dialogs };

// The core's reports of what went wrong and why, one line each. The core stays free of
// Qt: the program installs a sink that hands the lines to its logging; without one they
// go to standard error.
class CoreLog
{
public:
    using Sink = std::function<void(LogArea area, const std::string &line)>;

    static void Report(LogArea area, const std::string &line);

    // Replaces the sink; empty restores standard error.
    static void Install(Sink sink);
    // The installed sink; empty when none.
    static Sink Installed();
};

// The name of an area's logging category: "stridon.archive" ...
const char *LogCategoryName(LogArea area);
