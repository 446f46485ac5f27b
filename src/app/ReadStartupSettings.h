#pragma once

#include <cstdint>

class ProfileFile;
struct SettingsValues;
struct SummaryMissions;
struct DeviceState;

// The settings read when the main window opens, in the order the window reads them:
// first the language, then the options (ForceUpgrade to ExtraEXEFileName), then the
// rest of the list (TotalSteps to FineTune). The state to fill is passed in, so the
// window passes the program-wide values and a test its own.

// [Advance] Language; `systemLanguage` (from the system locale) when absent.
void ReadLanguageSetting(const ProfileFile &file, SettingsValues &settings, int systemLanguage);

// ForceUpgrade, AutoUpgrade, AutoConfirm, UnitMode, FetchingLog, ExtraEXE and
// ExtraEXEFileName. The five flags among them are reduced to exactly 0 or 1.
void ReadOptionSettings(const ProfileFile &file, SettingsValues &settings);

// TotalSteps to FineTune: totals, personal values (the weight from Weight_g, or from
// Weight in kilograms when Weight_g reads 0), both missions (a missing start time is
// `tick`, the tick count of this moment; the wall-clock start only when stored), DisplayMode and
// ManualFineTune into the device state, SlightMoving, HourMode and FineTune into the settings.
void ReadCounterSettings(const ProfileFile &file, SettingsValues &settings,
                         SummaryMissions &summary, DeviceState &device, uint32_t tick);

// All of the above, in that order.
void ReadStartupSettings(const ProfileFile &file, SettingsValues &settings,
                         SummaryMissions &summary, DeviceState &device, uint32_t tick,
                         int systemLanguage);

// True while height, weight or step length is not set: the program then opens on the
// personal information page.
bool PersonalInfoMissing(const SettingsValues &settings);
