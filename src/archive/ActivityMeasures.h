#pragma once

#include <chrono>
#include <cstdint>

// Distance, speed and calories from steps and minutes, the period breakdowns shown on
// the pages, and whole-day steps on a calendar date. Everything is computed in double
// precision in the order written, so every page shows the same value for the same data.

inline constexpr double CentimetresToKilometres = 0.00001;
// 1.6 km to the mile, as the program has always shown it.
inline constexpr double KilometresToMiles = 0.625;
// 60 minutes x 0.00001: centimetres per minute to km/h.
inline constexpr double CentimetresPerMinuteToKmh = 0.0006;
inline constexpr double GramsToKilograms = 0.001;

// The calorie measure in kilocalories for `minutes` at `speed` with a body weight in
// grams. Minutes not above 0 count as one minute. Bands by speed: below 8, from 8 up to
// but not including 12, and 12 and above.
double Calories(double minutes, double speed, int weightGrams);

// steps x step length x 0.00001.
double DistanceKm(int64_t steps, int stepSizeCm);
// The distance as the pages show it: kilometres in metric mode (unitMode 0), miles
// (kilometres x 0.625) in imperial mode (unitMode 1).
double DistanceShown(int64_t steps, int stepSizeCm, int unitMode);
// step length x steps x 0.0006 / minutes; 0 when minutes is not above 0.
double SpeedKmh(int64_t steps, int stepSizeCm, double minutes);

struct PeriodBreakdown {
    int64_t Days = 0;
    int Hours = 0;
    int Minutes = 0;
    bool operator==(const PeriodBreakdown &) const = default;
};

// days = minutes div 1440, hours = (minutes div 60) mod 24, minutes = minutes mod 60.
PeriodBreakdown BreakDownMinutes(int64_t minutes);
// The same from milliseconds (running time of a mission).
PeriodBreakdown BreakDownMilliseconds(int64_t milliseconds);

// Moves a calendar date by a signed number of whole days. A date that is not a valid
// calendar date is returned unchanged. The weekday of the result is
// std::chrono::weekday{std::chrono::sys_days{result}}.
std::chrono::year_month_day AddDays(std::chrono::year_month_day date, int days);
