/*
 * Works out what an already imported source has gained since. The old and new bytes are each
 * merged into a merge with no archive. Every cell and count of the old form must be no larger than
 * in the new one. Only the differences go into the caller's merge and delta, as one new part.
 */
#include "archive/MergeGrowth.h"

#include "archive/ImportContext.h"
#include "archive/MonthMerge.h"

namespace
{

const MonthBuffer *Find(const std::vector<ArchiveUpdate::Month> &months, int year, int month)
{
    for (const ArchiveUpdate::Month &m : months) {
        if (m.Year == year && m.MonthNumber == month)
            return &m.Content;
    }
    return nullptr;
}

// All four counts must be at least as large as before; one that shrank rejects the whole source.
bool Covers(const CounterDelta &now, const CounterDelta &before)
{
    return now.Steps >= before.Steps && now.Minutes >= before.Minutes &&
           now.MissionSteps >= before.MissionSteps && now.MissionMinutes >= before.MissionMinutes;
}

} // namespace

bool MergeGrowth(const SourceMerger &merger, std::string_view before, std::string_view now,
                 MonthMerge &merge, CounterDelta &delta)
{
    // Both are merged on their own, without the archive, to compare what each adds.
    MonthMerge was;
    MonthMerge is;
    CounterDelta wasDelta;
    CounterDelta isDelta;
    if (!merger(before, was, wasDelta) || !merger(now, is, isDelta) || !Covers(isDelta, wasDelta))
        return false;
    const std::vector<ArchiveUpdate::Month> wasMonths = was.Months();
    const std::vector<ArchiveUpdate::Month> isMonths = is.Months();
    // A month of the old form that the new form lacks is compared against 0, so any nonzero old
    // cell there rejects the source.
    for (const ArchiveUpdate::Month &m : wasMonths) {
        const MonthBuffer *grown = Find(isMonths, m.Year, m.MonthNumber);
        for (int cell = 0; cell < MonthBuffer::Cells; ++cell) {
            if (m.Content.Data()[cell] > (grown ? grown->Data()[cell] : 0))
                return false;
        }
    }
    merge.BeginPart();
    for (const ArchiveUpdate::Month &m : isMonths) {
        const MonthBuffer *old = Find(wasMonths, m.Year, m.MonthNumber);
        for (int day = 1; day <= MonthBuffer::Days; ++day) {
            for (int minute = 0; minute < MonthBuffer::MinutesPerDay; ++minute) {
                // This is never negative after the check above. Example: 30 steps before and 45
                // now adds 15. A month found only in the new form is added whole.
                const int growth = m.Content.Cell(day, minute) - (old ? old->Cell(day, minute) : 0);
                merge.Add(m.Year, m.MonthNumber, day, minute, growth);
            }
        }
    }
    delta.Steps += isDelta.Steps - wasDelta.Steps;
    delta.Minutes += isDelta.Minutes - wasDelta.Minutes;
    delta.MissionSteps += isDelta.MissionSteps - wasDelta.MissionSteps;
    delta.MissionMinutes += isDelta.MissionMinutes - wasDelta.MissionMinutes;
    return true;
}
