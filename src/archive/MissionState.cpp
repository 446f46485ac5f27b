/*
 * Applies a start or a stop to a mission in memory, then writes the changed keys to the settings
 * file under that mission's index.
 */
#include "archive/MissionState.h"

#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "state/SummaryMissions.h"

void SetMissionState(Mission &mission, int index, int running, uint32_t tick, std::time_t now,
                     ProfileFile &settingsFile)
{
    auto write = [&](std::string_view name, const std::string &value) {
        // A write that fails is not reported; the next state change writes again.
        settingsFile.WriteString(Ini::Mission, Ini::MissionKey(index, name), value);
    };
    // Any other value of running only sets the status: no target, counter or start changes, but
    // the kind, state, target and start are still written.
    mission.Status = running;
    if (running == 1) {
        mission.StartTime = tick;
        mission.StartClock = static_cast<int64_t>(now);
    }
    if (running == 0) {
        mission.Goes = 0;
        mission.CurSteps = 0;
        mission.CurPeriodM = 0;
        write(Ini::CurSteps, Ini::FormatInt(0));
        write(Ini::CurPeriodM, Ini::FormatInt(0));
    }
    if (index == 0) {
        write(Ini::Mode, Ini::FormatInt(mission.Mode));
        write(Ini::Status, Ini::FormatInt(mission.Status));
        write(Ini::Goes, Ini::FormatFraction(mission.Goes));
    } else {
        write(Ini::Goes, Ini::FormatFraction(mission.Goes));
        write(Ini::Mode, Ini::FormatInt(mission.Mode));
        write(Ini::Status, Ini::FormatInt(mission.Status));
    }
    write(Ini::StartTime, Ini::FormatTick(mission.StartTime));
    // Only a start writes StartClock; a stop leaves the key in the file as it was.
    if (running == 1)
        write(Ini::StartClock, Ini::FormatSeconds(*mission.StartClock));
}
