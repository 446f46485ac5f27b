#pragma once

#include "archive/DeviceDataFormat.h"

#include <string_view>

class MonthMerge;
struct CounterDelta;

// Merges one page record: of each value v the first minute gets v div 2 and the second
// v div 2 + v mod 2; the totals count v and every minute with a share. Missions count v
// and those minutes only when v div 2 is above the slight-movement threshold.
void MergePageRecord(const PageRecord &record, int slightMoving, MonthMerge &merge,
                     CounterDelta &delta);

// Merges one device record: of each value v the first four minutes get v div 5 each
// and the fifth v div 5 + v mod 5; the totals count v and, when v is not 0, 5 minutes.
// Missions count them only when v div 5 is above the slight-movement threshold. Hours
// past the end of the day go on into the next day, and past the month's last day
// into the next month.
void MergeDeviceRecord(const DeviceRecord &record, int slightMoving, MonthMerge &merge,
                       CounterDelta &delta);

// Merges the valid page records a device handed over, one after another (64 bytes each);
// false, with nothing merged, unless every one of them reads.
bool MergePageRecords(std::string_view bytes, int slightMoving, MonthMerge &merge,
                      CounterDelta &delta);

// The same for device records (512 bytes each).
bool MergeDeviceRecords(std::string_view bytes, int slightMoving, MonthMerge &merge,
                        CounterDelta &delta);
