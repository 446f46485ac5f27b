#pragma once

#include <optional>
#include <string_view>

class StepArchive;

// A range of minutes of one day of the archive, as a report row names it.
struct ReportRange {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int FirstMinute = 0; // minute of the day, 0..1439
    int LastMinute = 0;  // inclusive, not before FirstMinute
};

// Reads the date column of a report row: "yyyy/mm/dd" in the month report (mode 0,
// the whole day), "yyyy/mm/dd hh:mm ~ hh:mm" in every other report. A text that does
// not name a real month, a day 1..31 and times of that day in order gives nothing.
std::optional<ReportRange> ParseReportRange(int mode, std::u16string_view text);

// Clears the range in its month file, through the archive's journal (the settings file
// beside the archive's folder, the program-wide counters for what recovery finishes).
// False when the month has no readable file or the write failed; the file is then
// unchanged.
bool DeleteReportRange(const StepArchive &archive, const ReportRange &range);
