/*
 * Picks the platform layer from the environment, then routes core reports to Qt and installs the
 * update service. Teardown stops the update before removing the log route, so reports made while
 * it stops still reach Qt.
 */
#include "ProgramServices.h"

#include "CoreLogRoute.h"
#include "UpdateService.h"
#include "platform/CoreLog.h"

ProgramServices::ProgramServices() : m_platform(PlatformLayer::FromEnvironment())
{
    RouteCoreLogToQt();
    InstallUpdateService();
}

ProgramServices::~ProgramServices()
{
    StopUpdate();
    CoreLog::Install(nullptr);
}

void ProgramServices::StopUpdate()
{
    StopUpdateService();
}
