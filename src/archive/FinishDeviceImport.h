#pragma once

#include "archive/ImportContext.h"
#include "archive/MergeGrowth.h"
#include "archive/TakenRecord.h"

#include <string>

class MonthMerge;
class ScsiTransport;

// The start of every import: finishes or drops what an earlier change of the archive
// left, before any month is read. False (text 79 shown, the reason in the result) when
// an earlier change cannot be finished: nothing may be imported then.
bool RecoverBeforeImport(ImportContext &context, ImportResult &result);

// What a device handed over: its valid records as read, merged into `Merge` and `Delta`
// as they came; `Merger` merges such bytes again.
struct DeviceTransfer {
    std::string Bytes;
    int ValidRecords = 0;
    TakenSource Source;
    SourceMerger Merger;
};

// The end of a device transfer: puts the merged months and the advanced counters into
// the archive as one change through its journal; once that is on disk, ends the
// transfer on the device. When the archive cannot take the change, shows text 79 and
// leaves the device's data, the counters and the settings file as they were. Data an
// earlier collection took over and was cut short before it ended the transfer (known by
// its source) is not counted again: the transfer is only ended; when the device counted
// on since, only the growth is taken. Without a single valid record the transfer is not
// ended either: the device keeps what the program did not understand. Returns the
// collection steps and minutes (0 when nothing was taken over).
ImportResult FinishDeviceImport(ScsiTransport &transport, int handle, ImportContext &context,
                                MonthMerge &merge, const CounterDelta &delta,
                                const DeviceTransfer &transfer);
