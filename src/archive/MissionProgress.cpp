/*
 * Computes a mission's percent of its target from its counted steps and minutes, using the formula
 * for its kind, then truncates the result and bounds it to an int.
 */
#include "archive/MissionProgress.h"

#include "archive/ActivityMeasures.h"
#include "state/SummaryMissions.h"

#include <climits>
#include <cmath>

namespace
{

double Percent(const Mission &mission, int stepSizeCm, int weightGrams)
{
    const double steps = mission.CurSteps;
    const double minutes = mission.CurPeriodM;
    const double target = mission.Goes;
    switch (mission.Mode) {
    case MissionSteps:
        return steps * 100 / target;
    case MissionDistance:
        // Centimetres to kilometres is a factor of 1e-5 and percent is 100, hence 0.001. Example:
        // 70 cm x 10000 steps against a 7 km target gives 100.
        return stepSizeCm * steps / target * 0.001;
    case MissionTime:
        // The target is in hours, as its label says.
        return minutes * 100 / (target * 60);
    default: {
        if (mission.CurPeriodM == 0)
            return 0;
        const double speed = stepSizeCm * steps * CentimetresPerMinuteToKmh / minutes;
        return Calories(minutes, speed, weightGrams) * 100 / target;
    }
    }
}

} // namespace

int MissionProgress(const Mission &mission, int stepSizeCm, int weightGrams)
{
    const double percent = std::trunc(Percent(mission, stepSizeCm, weightGrams));
    if (std::isnan(percent))
        return 0;
    if (percent > 100)
        return 100;
    // A large negative result, or minus infinity, is held at INT_MIN so the cast stays defined.
    if (percent < INT_MIN)
        return INT_MIN;
    return static_cast<int>(percent);
}
