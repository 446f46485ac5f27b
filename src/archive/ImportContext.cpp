#include "archive/ImportContext.h"

#include "app/MessageCatalogue.h"
#include "app/ProfileFile.h"
#include "app/SettingsValues.h"
#include "archive/SummaryMissions.h"

#include <algorithm>
#include <climits>

namespace
{

void AddClamped(int &counter, int64_t amount)
{
    counter = static_cast<int>(std::clamp<int64_t>(counter + amount, INT_MIN, INT_MAX));
}

} // namespace

CounterDelta &CounterDelta::operator+=(const CounterDelta &other)
{
    Steps += other.Steps;
    Minutes += other.Minutes;
    MissionSteps += other.MissionSteps;
    MissionMinutes += other.MissionMinutes;
    return *this;
}

void AdvanceCounters(SummaryMissions &summary, const CounterDelta &delta)
{
    AddClamped(summary.TotalSteps, delta.Steps);
    AddClamped(summary.TotalPeriod, delta.Minutes);
    for (Mission &mission : summary.Missions) {
        if (mission.Status == 0)
            continue;
        AddClamped(mission.CurSteps, delta.MissionSteps);
        AddClamped(mission.CurPeriodM, delta.MissionMinutes);
    }
}

bool WriteCounters(ProfileFile &settingsFile, const SummaryMissions &summary)
{
    bool ok = settingsFile.WriteInt("Summary", "TotalSteps", summary.TotalSteps);
    ok = settingsFile.WriteInt("Summary", "TotalPeriod", summary.TotalPeriod) && ok;
    static constexpr const char *Prefix[2] = {"A_", "B_"};
    for (int i = 0; i < 2; ++i) {
        const Mission &mission = summary.Missions[i];
        if (mission.Status == 0)
            continue;
        ok = settingsFile.WriteInt("Mission", std::string(Prefix[i]) + "CurSteps",
                                   mission.CurSteps) &&
             ok;
        ok = settingsFile.WriteInt("Mission", std::string(Prefix[i]) + "CurPeriodM",
                                   mission.CurPeriodM) &&
             ok;
    }
    return ok;
}

void ShowCollectionError(const ImportContext &context)
{
    if (context.ShowMessage)
        context.ShowMessage(GetMessageText(context.Settings.Language, 79));
}
