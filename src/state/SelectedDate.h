#pragma once

#include <cstdint>

// A calendar date with time of day, laid out as the reports expect it.
struct CalendarTime {
    uint16_t Year = 0;
    uint16_t Month = 0;     // 1..12
    uint16_t DayOfWeek = 0; // 0 Sunday .. 6 Saturday
    uint16_t Day = 0;       // 1..31
    uint16_t Hour = 0;
    uint16_t Minute = 0;
    uint16_t Second = 0;
    uint16_t Milliseconds = 0;
};

// The day picked on the main window's month calendar, time of day zero. The reports
// read it; the week report moves it.
extern CalendarTime SelectedDate;
