#include "archive/DeviceDataMerge.h"

#include "archive/CalendarDay.h"
#include "archive/ImportContext.h"
#include "archive/MonthMerge.h"

void MergePageRecord(const PageRecord &record, int slightMoving, MonthMerge &merge,
                     CounterDelta &delta)
{
    for (int k = 0; k < 30; ++k) {
        const int v = record.Values[k];
        const int first = v / 2;
        const int second = v / 2 + v % 2;
        const int minute = record.Hour * 60 + 2 * k;
        merge.Add(record.Year, record.Month, record.Day, minute, first);
        merge.Add(record.Year, record.Month, record.Day, minute + 1, second);
        const int minutes = (first != 0) + (second != 0);
        delta.Steps += v;
        delta.Minutes += minutes;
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
