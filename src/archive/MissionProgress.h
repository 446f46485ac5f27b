#pragma once

struct Mission;

// Kinds of goal, in the order of the radio buttons.
enum MissionKind { MissionSteps = 0, MissionDistance = 1, MissionTime = 2, MissionCalories = 3 };

// The progress of a mission in whole percent, truncated toward zero and held at 100 at
// the top (there is no lower bound):
// - steps: steps counted x 100 / target;
// - distance (target in km): step length x steps / target x 0.001;
// - time (target in hours): minutes counted x 100 / (target x 60);
// - calories, and any other kind: the calorie measure of the counted minutes at the
//   counted speed x 100 / target; 0 while no minute is counted.
// A result that is no number (a target of 0 with nothing counted) reads as 0.
int MissionProgress(const Mission &mission, int stepSizeCm, int weightGrams);
