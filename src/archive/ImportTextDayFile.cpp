/*
 * Turns a text day file into per-minute step counts. The date comes from the file name, and each
 * valid line is a period with a step total. That total is spread over the period's minutes into
 * the merge, and the delta grows by the same steps and minutes. Both wrapper forms check the name
 * first and then use the date-taking form.
 */
#include "archive/ImportTextDayFile.h"

#include "archive/CalendarDay.h"
#include "archive/DayFileFormat.h"
#include "archive/ImportContext.h"
#include "archive/MonthMerge.h"
#include "platform/ReadWholeFile.h"

bool ImportTextDayFile(const std::filesystem::path &localCopy, std::string_view dayFileName,
                       MonthMerge &merge, CounterDelta &delta)
{
    // The name is checked before the file is read, so a file without a date is never loaded.
    const auto date = TextDayFileDate(dayFileName);
    if (!date)
        return false;
    const auto content = ReadWholeFile(localCopy);
    if (!content)
        return false;

    MergeTextDayFile(*content, *date, merge, delta);
    return true;
}

void MergeTextDayFile(std::string_view content, const DayFileDate &date, MonthMerge &merge,
                      CounterDelta &delta)
{
    merge.BeginPart();
    const CalendarDay day{date.Year, date.Month, date.Day};
    const CalendarDay nextDay = NextDay(day);
    for (const std::string_view piece : TextDayFilePieces(content)) {
        const auto period = ParseTextDayLine(piece);
        if (!period)
            continue;
        const int start = period->StartHour * 60 + period->StartMinute;
        // The end minute is inclusive, hence the + 1. Example: 23:58 to 00:01 with 10 steps gives
        // start 1438 and end 2, so length is 4 after the wrap, and the cells get 3, 3, 2, 2;
        // minutes 1440 and 1441 go to the next day as minutes 0 and 1.
        const int end = period->EndHour * 60 + period->EndMinute + 1;
        int length = end - start;
        if (length <= 0)
            length += 1440; // runs across midnight
        const int each = period->Steps / length;
        const int remainder = period->Steps % length;
        for (int i = 0; i < length; ++i) {
            const int minute = start + i;
            const int steps = each + (i < remainder ? 1 : 0);
            const CalendarDay &target = minute < 1440 ? day : nextDay;
            merge.Add(target.Year, target.Month, target.Day, minute % 1440, steps);
        }
        delta.Steps += period->Steps;
        delta.Minutes += length;
        delta.MissionSteps += period->Steps;
        delta.MissionMinutes += length;
    }
}

bool MergeTextDayFile(std::string_view content, std::string_view dayFileName, MonthMerge &merge,
                      CounterDelta &delta)
{
    const auto date = TextDayFileDate(dayFileName);
    if (!date)
        return false;
    MergeTextDayFile(content, *date, merge, delta);
    return true;
}
