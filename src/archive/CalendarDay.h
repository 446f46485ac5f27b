#pragma once

#include <optional>
#include <string>
#include <string_view>

// A day of the step archive, counted on across month and year ends by the calendar.
struct CalendarDay {
    int Year = 0;
    int Month = 0;
    int Day = 0;

    friend auto operator<=>(const CalendarDay &, const CalendarDay &) = default;
};

// The day after; a day past the month's last (such as 31 April) also goes on to the 1st
// of the next month.
CalendarDay NextDay(CalendarDay day);

// Reads an ISO date "YYYY-MM-DD" (four, two and two digits) naming a real day of the
// calendar; nothing for any other text.
std::optional<CalendarDay> ParseIsoDate(std::string_view text);
// The ISO form "YYYY-MM-DD".
std::string IsoDateText(const CalendarDay &day);
