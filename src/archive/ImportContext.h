#pragma once

#include "archive/ArchiveJournal.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class ProfileFile;
class StepArchive;
struct SettingsValues;
struct SummaryMissions;

// What an import works on. The collection run fills it from the program-wide values;
// tests build their own.
struct ImportContext {
    const StepArchive &Archive;     // month files and local copies below the working folder
    ProfileFile &SettingsFile;      // the counters are written here after the archive
    SummaryMissions &Summary;       // TotalSteps, TotalPeriod and the missions' counters
    const SettingsValues &Settings; // Language (for messages) and SlightMoving
    // Shows a message box with the text (the shell's notice dialog); may be empty.
    std::function<void(const std::u16string &text)> ShowMessage = {};
    // Lets pending window messages run; called before each device read; may be empty.
    std::function<void()> PumpMessages = {};
};

// What one import brought: the growth of TotalSteps and TotalPeriod ("collection
// steps and minutes"), and for the day-file pass the number of files imported.
struct ImportResult {
    int Files = 0;
    int Steps = 0;
    int Minutes = 0;
    // Why the archive could not take the data (the device keeps it); empty when it could.
    std::string ArchiveError = {};
    bool operator==(const ImportResult &) const = default;
};

// The counter changes one piece of data brings. Missions get their own figures because
// the device imports leave out minutes of slight movement for them.
struct CounterDelta {
    int64_t Steps = 0;
    int64_t Minutes = 0;
    int64_t MissionSteps = 0;
    int64_t MissionMinutes = 0;

    CounterDelta &operator+=(const CounterDelta &other);
};

// Adds a delta to the counters in memory: the totals always, the step and minute
// counters of a mission only while it runs. Counters hold at the int limits.
void AdvanceCounters(SummaryMissions &summary, const CounterDelta &delta);
// Writes TotalSteps and TotalPeriod, and the counters of each running mission, to the
// settings file. False when a write failed.
bool WriteCounters(ProfileFile &settingsFile, const SummaryMissions &summary);
// The same on the settings file's content in memory.
std::string RewriteCounters(std::string_view content, const JournalCounters &counters);
// The counters as the archive's journal keeps them, and back: the totals, and the
// counters of the missions that run.
JournalCounters CountersOf(const SummaryMissions &summary);
void TakeCounters(SummaryMissions &summary, const JournalCounters &counters);
// Shows catalogue text 79, "### Data Collection Error ###".
void ShowCollectionError(const ImportContext &context);
