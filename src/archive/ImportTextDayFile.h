#pragma once

#include <filesystem>
#include <string_view>

class MonthMerge;
struct CounterDelta;
struct DayFileDate;

// Merges the local copy of a text day file, "YYYYMMDD.txt" by its name, as one new part
// of the merge: each valid line's steps are spread evenly over the minutes of its
// period, the first minutes taking one more step each for the remainder. A period whose
// end lies before its start runs across midnight into the next day (which may be the
// first of the next month). Lines out of range are skipped. The delta grows by the
// steps and the minutes of the periods. False when the file cannot be read or the name
// gives no date; nothing is merged then.
bool ImportTextDayFile(const std::filesystem::path &localCopy, std::string_view dayFileName,
                       MonthMerge &merge, CounterDelta &delta);

// The merge of a text day file's content for the day it belongs to, as one new part.
void MergeTextDayFile(std::string_view content, const DayFileDate &date, MonthMerge &merge,
                      CounterDelta &delta);

// The same for content already read, named `dayFileName`; false without a date.
bool MergeTextDayFile(std::string_view content, std::string_view dayFileName, MonthMerge &merge,
                      CounterDelta &delta);
