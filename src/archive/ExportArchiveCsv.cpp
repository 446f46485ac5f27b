/*
 * Turns a range of archive days into CSV text, with one row per day or one per minute, and writes
 * it to a file. ArchiveCsvText walks the range day by day and loads a month from the StepArchive
 * only when the month changes, feeding rows to a CsvWriter. ExportArchiveCsv first checks the
 * dates and the range length, then builds the whole text in memory, and only then hands it to
 * FileIo::WriteAtomic.
 */
#include "archive/ExportArchiveCsv.h"

#include "archive/CsvWriter.h"
#include "archive/MonthBuffer.h"
#include "archive/StepArchive.h"
#include "platform/FileIo.h"

#include <chrono>
#include <cstdio>
#include <system_error>

namespace
{

// Serves only to measure a range's length in days; callers check RealDay first.
std::chrono::sys_days DayNumber(const CalendarDay &day)
{
    using namespace std::chrono;
    return sys_days{year_month_day{year{day.Year}, month{static_cast<unsigned>(day.Month)},
                                   std::chrono::day{static_cast<unsigned>(day.Day)}}};
}

// ok() rejects month 13, day 0 or a day past the month's end, e.g. 29 February 2023.
bool RealDay(const CalendarDay &day)
{
    using namespace std::chrono;
    return year_month_day{year{day.Year}, month{static_cast<unsigned>(day.Month)},
                          std::chrono::day{static_cast<unsigned>(day.Day)}}
        .ok();
}

// A minute 0..1439 becomes "HH:MM", e.g. 605 gives "10:05".
std::string MinuteText(int minute)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
    return text;
}

} // namespace

FileResult ArchiveCsvText(const StepArchive &archive, CalendarDay first, CalendarDay last,
                          ArchiveCsvRows rows, std::string &text)
{
    text.clear();
    CsvWriter csv;
    if (rows == ArchiveCsvRows::PerDay)
        csv.AddRow({"Date", "Steps", "Active minutes"});
    else
        csv.AddRow({"Date", "Time", "Steps"});
    // Here an unreal date gives only the header row and success; ExportArchiveCsv refuses such
    // dates before it calls this.
    if (!RealDay(first) || !RealDay(last)) {
        text = csv.Text();
        return FileResult::Done();
    }

    MonthBuffer month;
    // 0 matches no real month, so the first day always loads. After that a load happens only on
    // entering another month: 30 January to 2 February loads twice.
    int heldYear = 0, heldMonth = 0;
    for (CalendarDay day = first; day <= last; day = NextDay(day)) {
        if (day.Year != heldYear || day.Month != heldMonth) {
            // Returning here leaves text empty, as cleared above, with no partial rows.
            if (FileResult loaded = archive.LoadMonth(day.Year, day.Month, month); !loaded)
                return loaded;
            heldYear = day.Year;
            heldMonth = day.Month;
        }
        const std::string date = IsoDateText(day);
        if (rows == ArchiveCsvRows::PerDay) {
            long long steps = 0;
            int active = 0;
            for (int minute = 0; minute < MonthBuffer::MinutesPerDay; ++minute) {
                const int count = month.Cell(day.Day, minute);
                steps += count;
                // A minute counts as active only with a positive count.
                active += count > 0 ? 1 : 0;
            }
            csv.AddRow({date, std::to_string(steps), std::to_string(active)});
        } else {
            for (int minute = 0; minute < MonthBuffer::MinutesPerDay; ++minute)
                csv.AddRow({date, MinuteText(minute), std::to_string(month.Cell(day.Day, minute))});
        }
    }
    text = csv.Text();
    return FileResult::Done();
}

FileResult ExportArchiveCsv(const StepArchive &archive, CalendarDay first, CalendarDay last,
                            ArchiveCsvRows rows, const std::filesystem::path &file)
{
    const auto invalid = std::make_error_code(std::errc::invalid_argument);
    if (!RealDay(first) || !RealDay(last))
        return {invalid, "export " + file.string() + ": a date is not a day of the calendar"};
    if (last < first)
        return {invalid, "export " + file.string() + ": the last day lies before the first"};
    // Both ends are included: first equal to last gives 1 day.
    const auto days = (DayNumber(last) - DayNumber(first)).count() + 1;
    // The per-minute limit is lower because each day there gives 1440 rows instead of one.
    const int most = rows == ArchiveCsvRows::PerDay ? MaxDaysPerDayExport : MaxDaysPerMinuteExport;
    if (days > most)
        return {std::make_error_code(std::errc::file_too_large),
                "export " + file.string() + ": " + std::to_string(days) +
                    " days are more than one export takes (" + std::to_string(most) + ")"};
    std::string text;
    // On failure the file is not touched; the reason from the build is passed on.
    if (const FileResult built = ArchiveCsvText(archive, first, last, rows, text); !built)
        return {built.Error,
                "export " + file.string() + ": " + built.What + "; nothing was written"};
    return FileIo::WriteAtomic(file, text);
}
