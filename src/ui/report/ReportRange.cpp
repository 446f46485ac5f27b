/*
 * Turns the date text of a report row into a day and an inclusive range of minutes. It also clears
 * such a range from the archive through ClearArchiveRanges, using the settings file found from the
 * archive's parent folder.
 */
#include "ui/report/ReportRange.h"

#include "app/ProfileFile.h"
#include "app/WorkPaths.h"
#include "archive/ClearArchiveRanges.h"
#include "archive/StepArchive.h"
#include "state/SummaryMissions.h"

#include <cstdio>
#include <string>

std::optional<ReportRange> ParseReportRange(int mode, std::u16string_view text)
{
    // The row text is read as at most 70 characters of 8 bits.
    const std::string narrow = ToLowBytes(text.substr(0, 70));
    ReportRange r;
    int startHour = 0;
    int startMinute = 0;
    // These defaults cover the whole day, 00:00 to 23:59, and mode 0 keeps them since its text
    // holds no times.
    int endHour = 23;
    int endMinute = 59;
    if (mode == 0) {
        if (std::sscanf(narrow.c_str(), "%d/%d/%d", &r.Year, &r.Month, &r.Day) != 3)
            return std::nullopt;
    } else if (std::sscanf(narrow.c_str(), "%d/%d/%d %d:%d ~ %d:%d", &r.Year, &r.Month, &r.Day,
                           &startHour, &startMinute, &endHour, &endMinute) != 7) {
        return std::nullopt;
    }
    auto inDay = [](int hour, int minute) {
        return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
    };
    // The day is checked only against 1..31, whatever the month.
    if (r.Year < 1 || r.Year > 9999 || r.Month < 1 || r.Month > 12 || r.Day < 1 || r.Day > 31 ||
        !inDay(startHour, startMinute) || !inDay(endHour, endMinute))
        return std::nullopt;
    // E.g. "10:05 ~ 11:30" gives minutes 605 to 690.
    r.FirstMinute = startHour * 60 + startMinute;
    r.LastMinute = endHour * 60 + endMinute;
    if (r.LastMinute < r.FirstMinute)
        return std::nullopt;
    return r;
}

bool DeleteReportRange(const StepArchive &archive, const ReportRange &range)
{
    // The settings path is made from the folder that holds the archive's folder.
    ProfileFile settingsFile(MakeWorkPaths(archive.Folder().parent_path()).SettingsPath);
    return ClearArchiveRanges(
        archive, settingsFile, Summary,
        {{range.Year, range.Month, range.Day, range.FirstMinute, range.LastMinute}});
}
