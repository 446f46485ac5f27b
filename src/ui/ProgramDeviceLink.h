#pragma once

#include "device/DeviceLink.h"

// The link over the program-wide device state, settings record, settings, counters,
// paths and installed platform: what the main window, the pages and the collection run
// of the running program work on.
DeviceLink &ProgramDeviceLink();
