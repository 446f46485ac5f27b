/*
 * Carries counter changes between an import's CounterDelta, the in-memory SummaryMissions, the
 * journal's JournalCounters and the settings file text. AdvanceCounters applies a delta in memory.
 * CountersOf and TakeCounters copy counters to and from the journal form. RewriteCounters and
 * WriteCounters put them into the settings content. ShowCollectionError shows the catalogue's
 * collection-error text through the context's callback.
 */
#include "archive/ImportContext.h"

#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "platform/CoreLog.h"
#include "platform/FileIo.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>

namespace
{

void AddClamped(int &counter, int64_t amount)
{
    // The sum is formed in int64_t, so a counter stops at the int limit instead of wrapping:
    // INT_MAX - 5 plus 10 gives INT_MAX.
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
    // A mission with Status 0 keeps its counters; any other status advances them.
    for (Mission &mission : summary.Missions) {
        if (mission.Status == 0)
            continue;
        AddClamped(mission.CurSteps, delta.MissionSteps);
        AddClamped(mission.CurPeriodM, delta.MissionMinutes);
    }
}

JournalCounters CountersOf(const SummaryMissions &summary)
{
    JournalCounters counters;
    counters.TotalSteps = summary.TotalSteps;
    counters.TotalPeriod = summary.TotalPeriod;
    // Copies exactly two missions, stopped ones included, so summary.Missions must hold at least
    // two.
    for (int i = 0; i < 2; ++i) {
        counters.Missions[i].Status = summary.Missions[i].Status;
        counters.Missions[i].CurSteps = summary.Missions[i].CurSteps;
        counters.Missions[i].CurPeriodM = summary.Missions[i].CurPeriodM;
    }
    return counters;
}

void TakeCounters(SummaryMissions &summary, const JournalCounters &counters)
{
    summary.TotalSteps = counters.TotalSteps;
    summary.TotalPeriod = counters.TotalPeriod;
    for (int i = 0; i < 2; ++i) {
        // The totals are always taken. A mission takes the journal's figures only when it runs in
        // both the journal and the summary; otherwise it keeps its in-memory counters.
        if (counters.Missions[i].Status == 0 || summary.Missions[i].Status == 0)
            continue;
        summary.Missions[i].CurSteps = counters.Missions[i].CurSteps;
        summary.Missions[i].CurPeriodM = counters.Missions[i].CurPeriodM;
    }
}

std::string RewriteCounters(std::string_view content, const JournalCounters &counters)
{
    // Each Rewrite works on the previous result, so all keys end up in one string. The keys of
    // stopped missions stay as the content had them.
    std::string result = ProfileFile::Rewrite(content, Ini::Summary, Ini::TotalSteps,
                                              Ini::FormatInt(counters.TotalSteps));
    result = ProfileFile::Rewrite(result, Ini::Summary, Ini::TotalPeriod,
                                  Ini::FormatInt(counters.TotalPeriod));
    for (int i = 0; i < 2; ++i) {
        const auto &mission = counters.Missions[i];
        if (mission.Status == 0)
            continue;
        result = ProfileFile::Rewrite(result, Ini::Mission, Ini::MissionKey(i, Ini::CurSteps),
                                      Ini::FormatInt(mission.CurSteps));
        result = ProfileFile::Rewrite(result, Ini::Mission, Ini::MissionKey(i, Ini::CurPeriodM),
                                      Ini::FormatInt(mission.CurPeriodM));
    }
    return result;
}

bool WriteCounters(ProfileFile &settingsFile, const SummaryMissions &summary)
{
    // All counters in one replacement of the file, so that it never holds some of them
    // advanced and others not.
    const JournalCounters counters = CountersOf(summary);
    // The decision always asks for a rewrite, and the transform puts the counters into whatever
    // content the file holds at that moment.
    const FileResult written = settingsFile.SettleWith(
        {}, [](const std::optional<std::string> &) { return ProfileFile::Settle::Rewrite; },
        [&](std::string_view content) { return RewriteCounters(content, counters); });
    if (!written)
        CoreLog::Report(LogArea::Settings, "counters not written: " + written.What);
    // A failure is logged and returned as false; the summary in memory is not changed here.
    return static_cast<bool>(written);
}

void ShowCollectionError(const ImportContext &context)
{
    // Without a ShowMessage callback nothing is shown.
    if (context.ShowMessage)
        context.ShowMessage(GetMessageText(context.Settings.Language, Msg::CollectionError));
}
