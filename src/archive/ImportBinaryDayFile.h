#pragma once

#include <filesystem>
#include <string_view>

class MonthMerge;
struct CounterDelta;

// Merges the local copy of a binary day file, "YYYYMMDD.PSO" by its name, as one new
// part of the merge: each minute's count goes into its cell; the delta grows by the
// steps and by one minute for every minute with steps. False, with nothing merged,
// when the file cannot be read, is not exactly 3072 bytes, or its name gives no month
// 1..12 and day 1..31.
bool ImportBinaryDayFile(const std::filesystem::path &localCopy, std::string_view dayFileName,
                         MonthMerge &merge, CounterDelta &delta);

// The merge of a binary day file's bytes, named `dayFileName`, as one new part; false,
// with nothing merged, unless they are exactly 3072 bytes under a name with a date.
bool MergeBinaryDayFile(std::string_view bytes, std::string_view dayFileName, MonthMerge &merge,
                        CounterDelta &delta);
