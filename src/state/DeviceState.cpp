/*
 * Defines the one program-wide DeviceState declared extern in the header.
 */
#include "state/DeviceState.h"

DeviceState Device;
