#pragma once

#include "platform/PlatformLayer.h"

#include <memory>

// What the running program is wired to before its main window opens: the platform
// layer (the real Linux one, or the simulator that STRIDON_SIMULATOR names), the route of
// the core's reports to Qt's logging and the online update the main window starts.
// Undone when it ends.
class ProgramServices
{
public:
    ProgramServices();
    ~ProgramServices();
    ProgramServices(const ProgramServices &) = delete;
    ProgramServices &operator=(const ProgramServices &) = delete;

    PlatformLayer &Platform() const { return *m_platform; }
    // Asks an update thread that still runs to end, and waits for it a little.
    void StopUpdate();

private:
    std::unique_ptr<PlatformLayer> m_platform;
};
