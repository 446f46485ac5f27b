#pragma once

#include "archive/CalendarDay.h"
#include "platform/FileResult.h"

#include <filesystem>
#include <string>

class StepArchive;

// What one row of an archive export stands for.
enum class ArchiveCsvRows {
    PerDay,    // "Date,Steps,Active minutes": the day's steps and the minutes that had any
    PerMinute, // "Date,Time,Steps": every minute of every day, "HH:MM"
};

// The longest ranges one export takes, in days: the whole file is built in memory first.
inline constexpr int MaxDaysPerDayExport = 100 * 366;
inline constexpr int MaxDaysPerMinuteExport = 10 * 366;

// The archive from `first` to `last` (both included, real calendar days) as CSV with a
// header row into `text`: every day of the range has its rows, with 0 where the archive
// holds no steps (a month without a file). Steps are the archive's own minute counts,
// nothing filtered. Fails when a month file of the range is there but cannot be read:
// its steps must not pass for zeros.
FileResult ArchiveCsvText(const StepArchive &archive, CalendarDay first, CalendarDay last,
                          ArchiveCsvRows rows, std::string &text);

// Writes that text to `file`, replacing it atomically. Fails, writing nothing, when a day
// is not a real one, `last` lies before `first`, the range is longer than the export
// takes, or a month file cannot be read; the reason is then in the result's What.
FileResult ExportArchiveCsv(const StepArchive &archive, CalendarDay first, CalendarDay last,
                            ArchiveCsvRows rows, const std::filesystem::path &file);
