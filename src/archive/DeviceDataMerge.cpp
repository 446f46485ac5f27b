/*
 * Spreads the hourly values of device page records and device records over single minutes of a
 * MonthMerge, and adds their steps and minutes to a CounterDelta. MergePageRecords and
 * MergeDeviceRecords cut a byte block into fixed-size records. They parse every record through the
 * format's parsers and only then pass each record, in order, to MergePageRecord or
 * MergeDeviceRecord. One merge and one delta take all the records of a call and are only ever
 * added to.
 */
#include "archive/DeviceDataMerge.h"

#include "archive/CalendarDay.h"
#include "archive/ImportContext.h"
#include "archive/MonthMerge.h"

#include <vector>

void MergePageRecord(const PageRecord &record, int slightMoving, MonthMerge &merge,
                     CounterDelta &delta)
{
    for (int k = 0; k < 30; ++k) {
        const int v = record.Values[k];
        // The split keeps the sum: v = 7 gives 3 to minute 2k and 4 to minute 2k+1, so an odd step
        // lands on the later minute.
        const int first = v / 2;
        const int second = v / 2 + v % 2;
        const int minute = record.Hour * 60 + 2 * k;
        merge.Add(record.Year, record.Month, record.Day, minute, first);
        merge.Add(record.Year, record.Month, record.Day, minute + 1, second);
        // Gives 0, 1 or 2 minutes: v = 1 splits into 0 and 1, so only one minute counts.
        const int minutes = (first != 0) + (second != 0);
        delta.Steps += v;
        delta.Minutes += minutes;
        // The test is on the first half, not on v: with slightMoving 3, v = 7 (first 3) is left
        // out of the missions, while v = 8 (first 4) counts.
        if (first > slightMoving) {
            delta.MissionSteps += v;
            delta.MissionMinutes += minutes;
        }
    }
}

void MergeDeviceRecord(const DeviceRecord &record, int slightMoving, MonthMerge &merge,
                       CounterDelta &delta)
{
    const CalendarDay startDay{record.Year, record.Month, record.Day};
    // With StartHour 20, rows 4 to 11 reach hours 24 to 31 and go to hours 0 to 7 of nextDay. A
    // start hour of at most 23 keeps every row within these two days.
    const CalendarDay nextDay = NextDay(startDay);
    for (int r = 0; r < 12; ++r) {
        const int hour = record.StartHour + r;
        const CalendarDay &day = hour < 24 ? startDay : nextDay;
        for (int k = 0; k < 12; ++k) {
            const int v = record.Values[r][k];
            const int share = v / 5;
            const int minute = (hour % 24) * 60 + 5 * k;
            for (int i = 0; i < 4; ++i)
                merge.Add(day.Year, day.Month, day.Day, minute + i, share);
            // The remainder goes to the fifth minute: v = 13 gives 2, 2, 2, 2 and 5.
            merge.Add(day.Year, day.Month, day.Day, minute + 4, share + v % 5);
            delta.Steps += v;
            if (v != 0)
                delta.Minutes += 5;
            if (share > slightMoving) {
                delta.MissionSteps += v;
                delta.MissionMinutes += 5;
            }
        }
    }
}

namespace
{

// Parses every record of `bytes` first, so that nothing is merged unless all read.
template <std::size_t Size, typename Record, typename Parse, typename Merge>
bool MergeAll(std::string_view bytes, Parse parse, Merge merge)
{
    // A block whose length is not a whole number of records is refused before any parsing.
    if (bytes.size() % Size != 0)
        return false;
    std::vector<Record> records;
    for (std::size_t at = 0; at < bytes.size(); at += Size) {
        const auto *first = reinterpret_cast<const uint8_t *>(bytes.data() + at);
        auto record = parse(std::span<const uint8_t, Size>(first, Size));
        if (!record)
            return false;
        records.push_back(*record);
    }
    // Merging starts only after every record has parsed, so one bad record leaves both merge and
    // delta untouched.
    for (const Record &record : records)
        merge(record);
    return true;
}

} // namespace

bool MergePageRecords(std::string_view bytes, int slightMoving, MonthMerge &merge,
                      CounterDelta &delta)
{
    return MergeAll<DevicePageRecordSize, PageRecord>(
        bytes, ParsePageRecord,
        [&](const PageRecord &record) { MergePageRecord(record, slightMoving, merge, delta); });
}

bool MergeDeviceRecords(std::string_view bytes, int slightMoving, MonthMerge &merge,
                        CounterDelta &delta)
{
    return MergeAll<DeviceRecordSize, DeviceRecord>(
        bytes, ParseDeviceRecord,
        [&](const DeviceRecord &record) { MergeDeviceRecord(record, slightMoving, merge, delta); });
}
