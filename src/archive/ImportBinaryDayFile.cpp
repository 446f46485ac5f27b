/*
 * Reads a binary day file's minute counts and merges them into one day of a MonthMerge as a new
 * part. Each minute with steps adds equally to all four figures of the CounterDelta.
 */
#include "archive/ImportBinaryDayFile.h"

#include "archive/DayFileFormat.h"
#include "archive/ImportContext.h"
#include "archive/MonthMerge.h"
#include "platform/ReadWholeFile.h"

bool ImportBinaryDayFile(const std::filesystem::path &localCopy, std::string_view dayFileName,
                         MonthMerge &merge, CounterDelta &delta)
{
    const auto content = ReadWholeFile(localCopy);
    return content && MergeBinaryDayFile(*content, dayFileName, merge, delta);
}

bool MergeBinaryDayFile(std::string_view bytes, std::string_view dayFileName, MonthMerge &merge,
                        CounterDelta &delta)
{
    // A name without a valid date would address cells outside the month file.
    const auto date = BinaryDayFileDate(dayFileName);
    if (!date)
        return false;
    const auto counts = ParseBinaryDayFile(bytes);
    if (!counts)
        return false;

    // A part is begun only once the name and the bytes have both passed, so a refused file opens
    // none.
    merge.BeginPart();
    for (int minute = 0; minute < 1440; ++minute) {
        const int steps = (*counts)[minute];
        merge.Add(date->Year, date->Month, date->Day, minute, steps);
        // Zero minutes still go into the merge but leave the delta alone. No slight-movement
        // threshold applies here, so missions get the same figures as the totals.
        if (steps == 0)
            continue;
        delta.Steps += steps;
        delta.Minutes += 1;
        delta.MissionSteps += steps;
        delta.MissionMinutes += 1;
    }
    return true;
}
