/*
 * Defines the single program-wide DeviceState that the device code reads and writes.
 */
#include "device/DeviceState.h"

DeviceState Device;
