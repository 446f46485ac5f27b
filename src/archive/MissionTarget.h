#pragma once

// A mission's target as the user types and reads it, and as it is stored. A distance
// is stored in kilometres and shown in miles in imperial unit mode, at 1.6 km to the
// mile; steps, hours and kilocalories are the same in both unit modes.
inline constexpr double KilometresPerMile = 1.6;

// The stored target for a value typed in the target field.
double StoredMissionTarget(double typed, int kind, int unitMode);
// The value the target field shows for a stored target.
double ShownMissionTarget(double stored, int kind, int unitMode);

// A target of smaller magnitude does not start a mission.
inline constexpr double SmallestMissionTarget = 0.01;
bool StartsMission(double target);
