#pragma once

// A day of the step archive, counted on across month and year ends by the calendar.
struct CalendarDay {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

// The day after; a day past the month's last (such as 31 April) also goes on to the 1st
// of the next month.
CalendarDay NextDay(CalendarDay day);
