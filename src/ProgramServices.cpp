#include "ProgramServices.h"

ProgramServices::ProgramServices() : m_platform(PlatformLayer::FromEnvironment()) {}

ProgramServices::~ProgramServices() = default;
