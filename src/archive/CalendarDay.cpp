#include "archive/CalendarDay.h"

#include <chrono>

CalendarDay NextDay(CalendarDay day)
{
    using namespace std::chrono;
    const year_month_day_last last{year{day.Year},
                                   month_day_last{month{static_cast<unsigned>(day.Month)}}};
    if (day.Month >= 1 && day.Month <= 12 && day.Day + 1 <= static_cast<int>(unsigned{last.day()}))
        return {day.Year, day.Month, day.Day + 1};
    if (day.Month >= 12)
        return {day.Year + 1, 1, 1};
    return {day.Year, day.Month + 1, 1};
}
