#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class Clock;
class ProfileFile;
struct SettingsValues;
struct SummaryMissions;

// Tick count of the last attempt to write a fetch-log record (program-wide, initially 0).
extern uint32_t FetchLogLastAttempt;

// Where a fetch-log record goes and what it is made of.
struct FetchLogSources {
    std::filesystem::path LogPath;            // the log in the working folder (Paths.FetchLogPath)
    ProfileFile *SettingsFile = nullptr;      // holds [Advance] LastFetchTime
    const SettingsValues *Settings = nullptr; // Language, UnitMode, StepSize, Weight
    const SummaryMissions *Summary = nullptr; // TotalSteps, TotalPeriod after the import
    const Clock *Time = nullptr;              // nullptr: Clock::Current()
    uint32_t *LastAttempt = &FetchLogLastAttempt;
    // The label texts by catalogue index; empty: GetMessageText in Settings->Language.
    std::function<std::u16string(int index)> Text;
};

// Appends one record for a collection that brought `collectionSteps` steps in
// `collectionMinutes` active minutes. Nothing is written within 1500 ms of the previous
// attempt, or when the log cannot be opened. On success the time of the record becomes
// the new LastFetchTime. The numbers are written alike in every locale (a decimal
// point, never a comma); only the labels take the system's character set. True when a
// record was written.
bool AppendFetchLog(const FetchLogSources &sources, int collectionSteps, int collectionMinutes);

// Converts a user text to the character set of the current C locale (the system code
// page), characters it cannot hold becoming '?', cut to 99 bytes.
std::string ToSystemCodePage(std::u16string_view text);
