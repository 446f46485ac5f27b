#pragma once

#include <cstdint>
#include <ctime>

class ProfileFile;
struct Mission;

// Starts (running 1) or stops (running 0) mission `index` (0 is A, 1 is B) and writes
// it to the settings file. A start takes `tick` and `now` (wall-clock seconds) as the
// mission's start. A stop clears the target and both counters and writes the counters
// as "0" first. Then the kind, state, target and start are written: for A in the order
// Mode, Status, Goes, StartTime, for B Goes, Mode, Status, StartTime; a start then
// writes its wall-clock start as StartClock.
void SetMissionState(Mission &mission, int index, int running, uint32_t tick, std::time_t now,
                     ProfileFile &settingsFile);
