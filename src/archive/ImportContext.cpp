#include "archive/ImportContext.h"

#include "app/FileIo.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/ReadWholeFile.h"
#include "app/SettingsValues.h"
#include "archive/SummaryMissions.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>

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
    // All counters in one replacement of the file, so that it never holds some of them
    // advanced and others not.
    std::string content;
    std::error_code ec;
    if (std::filesystem::exists(settingsFile.Path(), ec)) {
        const auto read = ReadWholeFile(settingsFile.Path());
        if (!read)
            return false;
        content = *read;
    }
    content =
        ProfileFile::Rewrite(content, "Summary", "TotalSteps", std::to_string(summary.TotalSteps));
    content = ProfileFile::Rewrite(content, "Summary", "TotalPeriod",
                                   std::to_string(summary.TotalPeriod));
    static constexpr const char *Prefix[2] = {"A_", "B_"};
    for (int i = 0; i < 2; ++i) {
        const Mission &mission = summary.Missions[i];
        if (mission.Status == 0)
            continue;
        content = ProfileFile::Rewrite(content, "Mission", std::string(Prefix[i]) + "CurSteps",
                                       std::to_string(mission.CurSteps));
        content = ProfileFile::Rewrite(content, "Mission", std::string(Prefix[i]) + "CurPeriodM",
                                       std::to_string(mission.CurPeriodM));
    }
    return FileIo::WriteAtomic(settingsFile.Path(), content);
}

void ShowCollectionError(const ImportContext &context)
{
    if (context.ShowMessage)
        context.ShowMessage(GetMessageText(context.Settings.Language, Msg::CollectionError));
}
