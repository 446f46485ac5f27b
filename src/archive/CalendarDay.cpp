/*
 * Moves a day on by one and converts between days and ISO date text, using std::chrono's calendar
 * for month lengths and for telling real days from impossible ones.
 */
#include "archive/CalendarDay.h"

#include <chrono>
#include <cstdio>

CalendarDay NextDay(CalendarDay day)
{
    using namespace std::chrono;
    const year_month_day_last last{year{day.Year},
                                   month_day_last{month{static_cast<unsigned>(day.Month)}}};
    // The day is only raised while it stays within the month's last day: 2024-02-28 gives
    // 2024-02-29 because 2024 is a leap year, while 2023-02-28 fails this test and the last line
    // gives 2023-03-01.
    if (day.Month >= 1 && day.Month <= 12 && day.Day + 1 <= static_cast<int>(unsigned{last.day()}))
        return {day.Year, day.Month, day.Day + 1};
    // December, and any month number above it, rolls over to January of the next year, so
    // 2023-12-31 gives 2024-01-01.
    if (day.Month >= 12)
        return {day.Year + 1, 1, 1};
    return {day.Year, day.Month + 1, 1};
}

namespace
{

// The value of `count` digits at `at`; -1 when any of them is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::optional<CalendarDay> ParseIsoDate(std::string_view text)
{
    // The length and dash positions are checked first, so the fixed offsets read below always stay
    // within the ten characters.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                              std::chrono::day{unsigned(day)}};
    // The digit checks let through dates such as 2023-02-29 or month 13, and ok() rejects them.
    if (!date.ok())
        return std::nullopt;
    return CalendarDay{year, month, day};
}

std::string IsoDateText(const CalendarDay &day)
{
    char text[32];
    // The zero-padded widths write {2024, 3, 5} as 2024-03-05.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.Year, day.Month, day.Day);
    return text;
}
