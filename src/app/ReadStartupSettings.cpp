/*
 * Fills the program's settings, mission totals and device state from the profile file at start-up,
 * one key at a time, through ProfileFile reads whose defaults apply when a key is absent.
 * ReadStartupSettings runs the language, option and counter readers in that order, and each reader
 * writes only into the structures passed to it. ReadMission fills one of the two missions, whose
 * keys differ only by their "A_" or "B_" prefix. PersonalInfoMissing then judges the personal
 * values that were read.
 */
#include "app/ReadStartupSettings.h"

#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"

#include <algorithm>
#include <climits>

namespace
{

// Any nonzero reading, such as 2 or -3, becomes 1, so the flag fields hold only 0 or 1; the
// default goes through the same reduction.
int ReadFlag(const ProfileFile &file, std::string_view key, int defaultValue)
{
    return file.ReadInt(Ini::Advance, key, defaultValue) != 0 ? 1 : 0;
}

void ReadMission(const ProfileFile &file, int index, Mission &mission, uint32_t tick)
{
    mission.Mode = file.ReadInt(Ini::Mission, Ini::MissionKey(index, Ini::Mode), 0);
    mission.Status = file.ReadInt(Ini::Mission, Ini::MissionKey(index, Ini::Status), 0);
    // Goes is read as text and parsed as a fraction, so a value with no number in it reads as 0.
    mission.Goes = Ini::ParseFraction(file.ReadString(
        Ini::Mission, Ini::MissionKey(index, Ini::Goes), Ini::DefaultGoes, Ini::GoesSize));
    mission.CurSteps = file.ReadInt(Ini::Mission, Ini::MissionKey(index, Ini::CurSteps), 0);
    mission.CurPeriodM = file.ReadInt(Ini::Mission, Ini::MissionKey(index, Ini::CurPeriodM), 0);
    // The default tick passes through int32_t and back, matching FormatTick, which writes the tick
    // as a signed number: a stored -1 reads back as 4294967295.
    mission.StartTime = static_cast<uint32_t>(file.ReadInt(
        Ini::Mission, Ini::MissionKey(index, Ini::StartTime), static_cast<int32_t>(tick)));
    // With an empty default, an absent StartClock reaches ParseSeconds as empty text and gives no
    // value; the same happens with any text that is not a plain integer.
    mission.StartClock = Ini::ParseSeconds(file.ReadString(
        Ini::Mission, Ini::MissionKey(index, Ini::StartClock), "", Ini::StartClockSize));
}

} // namespace

void ReadLanguageSetting(const ProfileFile &file, SettingsValues &settings, int systemLanguage)
{
    settings.Language = file.ReadInt(Ini::Advance, Ini::Language, systemLanguage);
}

void ReadOptionSettings(const ProfileFile &file, SettingsValues &settings)
{
    settings.ForceUpgrade = ReadFlag(file, Ini::ForceUpgrade, 0);
    settings.AutoUpgrade = ReadFlag(file, Ini::AutoUpgrade, Ini::DefaultAutoUpgrade);
    settings.AutoConfirm = ReadFlag(file, Ini::AutoConfirm, 0);
    settings.UnitMode = file.ReadInt(Ini::Current, Ini::UnitMode, 0);
    settings.FetchingLog = ReadFlag(file, Ini::FetchingLog, 0);
    settings.ExtraEXE = ReadFlag(file, Ini::ExtraEXE, 0);
    settings.ExtraEXEFileName =
        file.ReadPath(Ini::Advance, Ini::ExtraEXEFileName, Ini::ExtraEXEFileNameSize);
}

void ReadCounterSettings(const ProfileFile &file, SettingsValues &settings,
                         SummaryMissions &summary, DeviceState &device, uint32_t tick)
{
    summary.TotalSteps = file.ReadInt(Ini::Summary, Ini::TotalSteps, 0);
    summary.TotalPeriod = file.ReadInt(Ini::Summary, Ini::TotalPeriod, 0);

    settings.Birthday = file.ReadInt(Ini::Personal, Ini::Birthday, Ini::DefaultBirthday);
    settings.Height = file.ReadInt(Ini::Personal, Ini::Height, 0);
    settings.Weight = file.ReadInt(Ini::Personal, Ini::WeightGrams, 0);
    // A Weight_g of 0, whether absent or written as 0, falls back to the kilogram key.
    if (settings.Weight == 0) {
        // Kilograms from older files; a value too large for grams is held at the limit
        // instead of overflowing.
        const long long kilograms = file.ReadInt(Ini::Personal, Ini::WeightKilograms, 0);
        // For example, 70 kilograms gives 70000 grams, while 3000000 kilograms (3e9 grams) is held
        // at INT_MAX; the product is formed in long long, where an int times 1000 cannot overflow.
        settings.Weight = static_cast<int>(std::clamp(
            kilograms * 1000, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
    }
    settings.StepSize = file.ReadInt(Ini::Personal, Ini::StepSize, 0);

    // Mission 0 reads the "A_" keys and mission 1 the "B_" keys; both get the same tick as their
    // default start time.
    ReadMission(file, 0, summary.Missions[0], tick);
    ReadMission(file, 1, summary.Missions[1], tick);

    device.DisplayMode = file.ReadInt(Ini::Advance, Ini::DisplayMode, 0);
    device.ManualFineTune =
        file.ReadInt(Ini::Advance, Ini::ManualFineTune, Ini::DefaultManualFineTune);
    settings.SlightMoving = file.ReadInt(Ini::Sleep, Ini::SlightMoving, 0);
    settings.HourMode = file.ReadInt(Ini::LastChange, Ini::HourMode, 0);
    settings.FineTune = file.ReadInt(Ini::LastChange, Ini::FineTune, 0);
}

void ReadStartupSettings(const ProfileFile &file, SettingsValues &settings,
                         SummaryMissions &summary, DeviceState &device, uint32_t tick,
                         int systemLanguage)
{
    ReadLanguageSetting(file, settings, systemLanguage);
    ReadOptionSettings(file, settings);
    ReadCounterSettings(file, settings, summary, device, tick);
}

bool PersonalInfoMissing(const SettingsValues &settings)
{
    // A value of zero or below counts as unset, so a negative value from a damaged file also opens
    // the personal page.
    return settings.Height <= 0 || settings.Weight <= 0 || settings.StepSize <= 0;
}
