/*
 * Pure arithmetic on the header's constants, with no state shared between calls.
 */
#include "archive/ActivityMeasures.h"

double Calories(double minutes, double speed, int weightGrams)
{
    // Written as !(minutes > 0) so that zero, negative and NaN minutes all count as one minute.
    if (!(minutes > 0))
        minutes = 1;
    double factor = 0.1355;
    double referenceSpeed = 8;
    if (speed >= 12) {
        factor = 0.1875;
        referenceSpeed = 15;
    } else if (speed >= 8) {
        factor = 0.1797;
        referenceSpeed = 12;
    }
    // Example: 70000 g at speed 10 for 30 minutes picks factor 0.1797 and reference 12: 70000 x
    // 0.1797 x 30 x 10 / 12 x 0.001 = 314.475.
    return weightGrams * factor * minutes * speed / referenceSpeed * GramsToKilograms;
}

double DistanceKm(int64_t steps, int stepSizeCm)
{
    return static_cast<double>(steps) * stepSizeCm * CentimetresToKilometres;
}

double DistanceShown(int64_t steps, int stepSizeCm, int unitMode)
{
    const double km = DistanceKm(steps, stepSizeCm);
    return unitMode == 1 ? km * KilometresToMiles : km;
}

double SpeedKmh(int64_t steps, int stepSizeCm, double minutes)
{
    if (!(minutes > 0))
        return 0;
    return stepSizeCm * static_cast<double>(steps) * CentimetresPerMinuteToKmh / minutes;
}

PeriodBreakdown BreakDownMinutes(int64_t minutes)
{
    // Example: 1500 minutes gives 1 day, 1 hour, 0 minutes; negative input gives negative parts,
    // as integer division truncates toward zero.
    return {minutes / 1440, static_cast<int>((minutes / 60) % 24), static_cast<int>(minutes % 60)};
}

PeriodBreakdown BreakDownMilliseconds(int64_t milliseconds)
{
    return {milliseconds / 86400000, static_cast<int>((milliseconds / 3600000) % 24),
            static_cast<int>((milliseconds / 60000) % 60)};
}

std::chrono::year_month_day AddDays(std::chrono::year_month_day date, int days)
{
    if (!date.ok())
        return date;
    return std::chrono::year_month_day{std::chrono::sys_days{date} + std::chrono::days{days}};
}
