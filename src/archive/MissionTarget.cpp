/*
 * Converts mission targets between typed and stored form, scaling by 1.6 only for distance in unit
 * mode 1: 5 typed miles are stored as 8 km.
 */
#include "archive/MissionTarget.h"

#include "archive/MissionProgress.h"

namespace
{

double UnitDivisor(int kind, int unitMode)
{
    return kind == MissionDistance && unitMode == 1 ? KilometresPerMile : 1.0;
}

} // namespace

double StoredMissionTarget(double typed, int kind, int unitMode)
{
    return typed * UnitDivisor(kind, unitMode);
}

double ShownMissionTarget(double stored, int kind, int unitMode)
{
    return stored / UnitDivisor(kind, unitMode);
}

bool StartsMission(double target)
{
    return target >= SmallestMissionTarget || target <= -SmallestMissionTarget;
}
