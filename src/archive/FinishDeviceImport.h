#pragma once

#include "archive/ImportContext.h"

class MonthMerge;
class ScsiTransport;

// The end of a device transfer: writes the merged months; when they are on disk, ends
// the transfer on the device, advances the counters by the delta and writes them to the
// settings file. When a month cannot be written, shows text 79 and leaves the device's
// data, the counters and the settings file as they were. Without a single valid record
// the transfer is not ended either: the device keeps what the program did not
// understand. Returns the collection steps and minutes (0 when nothing was taken over).
ImportResult FinishDeviceImport(ScsiTransport &transport, int handle, ImportContext &context,
                                MonthMerge &merge, const CounterDelta &delta, int validRecords);
