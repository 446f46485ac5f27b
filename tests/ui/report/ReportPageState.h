#pragma once

#include "app/DialogService.h"
#include "app/WorkPaths.h"
#include "state/DeviceState.h"
#include "state/SelectedDate.h"
#include "state/SettingsValues.h"

#include <filesystem>

// The program state a report page test starts from: a working folder, a wearer of 70 cm
// steps and 65 kg, no device, 3 May 2015 selected, and dialogs answered unattended.
inline void StartReportState(const std::filesystem::path &workFolder)
{
    Paths = MakeWorkPaths(workFolder);
    Settings = SettingsValues{};
    Settings.StepSize = 70;
    Settings.Weight = 65000;
    Device = DeviceState{};
    SelectedDate = CalendarTime{};
    SelectedDate.Year = 2015;
    SelectedDate.Month = 5;
    SelectedDate.Day = 3;
    DialogService::Reset();
    DialogService::SetUnattended(true);
}
