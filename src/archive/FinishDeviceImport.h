#pragma once

#include "archive/ImportContext.h"
#include "archive/TakenRecord.h"

class MonthMerge;
class ScsiTransport;

// The start of every import: finishes or drops what an earlier change of the archive
// left, before any month is read. False (text 79 shown, the reason in the result) when
// an earlier change cannot be finished: nothing may be imported then.
bool RecoverBeforeImport(ImportContext &context, ImportResult &result);

// The end of a device transfer: puts the merged months and the advanced counters into
// the archive as one change through its journal; once that is on disk, ends the
// transfer on the device. When the archive cannot take the change, shows text 79 and
// leaves the device's data, the counters and the settings file as they were. Data an
// earlier collection took over and was cut short before it ended the transfer (known by
// `source`) is not counted again: the transfer is only ended. Without a single valid
// record the transfer is not ended either: the device keeps what the program did not
// understand. Returns the collection steps and minutes (0 when nothing was taken over).
ImportResult FinishDeviceImport(ScsiTransport &transport, int handle, ImportContext &context,
                                MonthMerge &merge, const CounterDelta &delta, int validRecords,
                                const TakenSource &source);
