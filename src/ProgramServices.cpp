#include "ProgramServices.h"

#include "CoreLogRoute.h"
#include "platform/CoreLog.h"

ProgramServices::ProgramServices() : m_platform(PlatformLayer::FromEnvironment())
{
    RouteCoreLogToQt();
}

ProgramServices::~ProgramServices()
{
    CoreLog::Install(nullptr);
}
